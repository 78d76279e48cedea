// The game's buttons pressed on the player's own scene: PLAY, the arrows, NEXT on the
// result, HOME and the settings gear, each through the UI event system.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/ads/AdsCycle.hpp"
#include "game/consent/pages/NetworkManager.hpp"
#include "game/consent/pages/NetworkUICloseButton.hpp"
#include "game/flow/SettingManager.hpp"
#include "game/flow/screens/BackHomeButton.hpp"
#include "game/flow/screens/NextStageButton.hpp"
#include "game/flow/screens/PreviousStageButton.hpp"
#include "game/flow/screens/ResultNextButton.hpp"
#include "game/flow/screens/SettingButton.hpp"
#include "game/flow/screens/StageSelectButton.hpp"
#include "game/flow/screens/TitleView.hpp"
#include "game/flow/screens/UIManager.hpp"
#include "tests/content/game_scene.hpp"

using game_scene_test::GameScene;

namespace {

using game_scene_test::kNone;
// Indices run from 0 to 39 while stage numbers in labels and events run from 1 to 40, so index
// kStages - 1 is reported as "40".
constexpr int kStages = 40;

using game_scene_test::Stored;

// The parentheses pick the count constructor, giving 40 equal entries. Unlike the shorter lists
// used below, this one ends without an uncompleted stage.
std::vector<Stored> AllCompleted() { return std::vector<Stored>(kStages, {true, 3}); }

// The scene on a stored progress, with handles on what the buttons move.
struct Buttons {
    // The key defaults to "true" because only a stored true makes the launch settle at the title.
    // With "" or "false" the launch opens a stage by itself, which a test has to wait out before
    // it presses anything.
    explicit Buttons(const std::vector<Stored>& progress, const std::string& tutorialKey = "true")
        : s(game_scene_test::StoreLaunch(data, true, progress, tutorialKey)),
          ui(s.Find<UIManager>()),
          prev(s.Find<PreviousStageButton>()),
          next(s.Find<NextStageButton>()) {}

    void Press(const engine::Component& c) { s.Press(c); }
    void Reach(GameStatus st) { s.Reach(st); }
    // Writes the index past the buttons, so a test can start at a stage of its choice. The views
    // react inside the call: the arrow checks below read their state right after it, with no frame
    // between.
    void SetIndex(int i) { StageManager::Instance()->currentStageIndex.set_value(i); }
    float TitleAlpha() const { return ui.titlePanelCanvasGroup->alpha; }
    // Counts on the children of stageTransform standing in stage order, child 0 being stage 1.
    bool StageActive(int i) const { return StageManager::Instance()->stageTransform->child(i).object().active_self(); }
    // Dereferenced unchecked, so pass only a component whose own object carries a CanvasGroup;
    // Drawn needs an Image there in the same way.
    static const engine::CanvasGroup& Group(const engine::Component& c) {
        return *c.object().get_component<engine::CanvasGroup>();
    }
    static bool Drawn(const engine::Component& c) { return c.object().get_component<engine::Image>()->enabled(); }

    // Must stay declared before the scene: StoreLaunch fills the folder while s is being built,
    // and members are destroyed in reverse order, so the folder outlives the scene that uses it.
    engine::TemporaryDataFolder data;
    GameScene s;
    const UIManager& ui;
    const PreviousStageButton& prev;
    const NextStageButton& next;
};

// The event and the opened stage are read at different moments. Index 0 at the tap sends "1"; the
// index is 2 when the fade ends, so the third stage opens although stage 1 was reported.
TEST(GameButtons, PlaySendsTheStageBeforeTheFadeAndOpensTheOneShownAfterIt) {
    Buttons g({{true, 3}, {true, 3}, {false, kNone}});
    // Were the fade-in still running, alpha would be below 1 already and the wait for the fade-out
    // would succeed without the tap having done anything.
    g.s.h.frames(20);  // the title's own fade-in ends
    g.SetIndex(0);
    g.s.Tap(g.s.Find<StageSelectButton>());
    ASSERT_TRUE(g.s.h.run_until([&] { return g.TitleAlpha() < 1; }, 30)) << "the title fades out";
    EXPECT_TRUE(g.s.Is(GameStatus::Title)) << "nothing opens before the fade ends";
    g.SetIndex(2);  // an arrow moved during the fade
    ASSERT_TRUE(g.s.h.run_until([&] { return !g.s.Is(GameStatus::Title); }, 30));
    EXPECT_FLOAT_EQ(g.TitleAlpha(), 0.0f);
    EXPECT_EQ(GameScene::ActiveStages(), std::vector<int>{2});
    // Frames to spare after the opening, so that a second "game_start" sent for the stage really
    // opened would show up in the list.
    g.s.h.frames(5);
    EXPECT_EQ(g.s.Events("game_start"), (std::vector<std::string>{"1"}));
}

TEST(GameButtons, ResultNextAdvancesAndWrapsAfterTheLastStage) {
    struct Case {
        int index;
        int expected;
        const char* gameStart;
    };
    // The expected index is (index + 1) % 40: 38 gives 39, reported as "40", and 39 gives 0,
    // reported as "1".
    for (const Case& c : std::vector<Case>{{0, 1, "2"}, {kStages - 2, kStages - 1, "40"}, {kStages - 1, 0, "1"}}) {
        SCOPED_TRACE(c.index);
        Buttons g(AllCompleted());
        g.s.h.frames(2);
        g.SetIndex(c.index);
        g.Reach(GameStatus::Result);
        ASSERT_TRUE(g.ui.resultView->enabled());
        g.Press(g.s.Find<ResultNextButton>());
        g.s.h.frames(3);
        EXPECT_EQ(g.s.StageIndex(), c.expected);
        EXPECT_FALSE(g.s.Is(GameStatus::Result));
        EXPECT_TRUE(g.StageActive(c.expected));
        EXPECT_EQ(g.s.Events("game_start"), (std::vector<std::string>{c.gameStart}));
        EXPECT_FLOAT_EQ(g.TitleAlpha(), 1.0f) << "nothing is faded";
    }
}

TEST(GameButtons, HomeReturnsToTheTitleOnlyOnceTheTutorialKeyExists) {
    struct Case {
        const char* key;  // "" leaves it out
        GameStatus after;
    };
    // What counts is that the key exists, not its value: a stored "false" lets HOME through just
    // as "true" does, and only the absent key holds the player in the stage.
    for (const Case& c : std::vector<Case>{{"", GameStatus::InGame}, {"false", GameStatus::Title},
                                           {"true", GameStatus::Title}}) {
        SCOPED_TRACE(std::string("key: ") + c.key);
        Buttons g({{false, kNone}}, c.key);
        g.s.h.frames(30);  // without the key the first stage opens at once, after the title fade
        // The "true" launch waits at the title while the other two are in a stage already; this
        // brings all three to the same status before the press.
        g.Reach(GameStatus::InGame);
        ASSERT_TRUE(g.ui.inGameView->enabled());
        g.Press(g.s.Find<BackHomeButton>());
        g.s.h.frames(3);
        EXPECT_EQ(g.s.game().Get(), c.after);
    }
}

TEST(GameButtons, TheArrowsShowOnlyWhereTheyCanMove) {
    struct Case {
        const char* what;
        std::vector<Stored> progress;
        int index;
        bool prev, next;
    };
    // The previous arrow needs an index above 0. The next arrow needs the shown stage completed
    // and a stage after it, so it is missing both at an uncompleted stage and at index 39.
    const std::vector<Case> cases = {
        {"first stage, completed", {{true, 3}, {true, 3}, {false, kNone}}, 0, false, true},
        {"middle stage, completed", {{true, 3}, {true, 3}, {false, kNone}}, 1, true, true},
        {"first uncompleted stage", {{true, 3}, {true, 3}, {false, kNone}}, 2, true, false},
        {"first stage, uncompleted", {{false, kNone}}, 0, false, false},
        {"last stage, completed", AllCompleted(), kStages - 1, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Buttons g(c.progress);
        g.s.h.frames(2);
        g.SetIndex(c.index);
        EXPECT_EQ(Buttons::Drawn(g.prev), c.prev);
        EXPECT_EQ(Buttons::Group(g.prev).blocks_raycasts, c.prev);
        EXPECT_FLOAT_EQ(Buttons::Group(g.prev).alpha, c.prev ? 1.0f : 0.0f);
        EXPECT_EQ(Buttons::Drawn(g.next), c.next);
        EXPECT_EQ(Buttons::Group(g.next).blocks_raycasts, c.next);
        EXPECT_FLOAT_EQ(Buttons::Group(g.next).alpha, c.next ? 1.0f : 0.0f);
    }
}

TEST(GameButtons, ArrowPressesBrowseAndAnArrowThatHidesItselfStaysUntouchable) {
    Buttons g({{true, 3}, {false, kNone}});
    g.s.h.frames(2);
    ASSERT_EQ(g.s.StageIndex(), 1);
    g.Press(g.prev);
    EXPECT_EQ(g.s.StageIndex(), 0);
    EXPECT_EQ(g.s.Find<TitleView>().currentStageTMP->text, "STAGE1");
    g.s.h.frames(40);  // the press fades end
    EXPECT_FALSE(Buttons::Drawn(g.prev));
    EXPECT_FALSE(Buttons::Group(g.prev).blocks_raycasts);
    // Alpha alone therefore doesn't tell whether an arrow is hidden; the disabled image and the
    // raycast flag do.
    EXPECT_FLOAT_EQ(Buttons::Group(g.prev).alpha, 1.0f) << "raised again by the press fades, yet invisible";

    // Stage 1 is completed, so the next arrow is up at index 0. Stage 2 is not, so this very press
    // makes the arrow hide itself.
    g.Press(g.next);
    EXPECT_EQ(g.s.StageIndex(), 1);
    g.s.h.frames(40);
    EXPECT_FALSE(Buttons::Drawn(g.next));
    g.Press(g.next);
    EXPECT_EQ(g.s.StageIndex(), 1);
    // The index alone could stand still for other reasons; the untouched scale shows that the
    // press feedback never began either.
    EXPECT_FLOAT_EQ(g.next.transform().local_scale().x, 1.0f) << "a hidden arrow takes no press";
    EXPECT_TRUE(Buttons::Drawn(g.prev));
}

TEST(GameButtons, UnlockAllShowsTheNextArrowButNeverMovesPastTheLastStage) {
    Buttons g(AllCompleted());
    g.s.h.frames(2);
    g.SetIndex(kStages - 1);
    // Checked before the unlock, so that the arrow's appearance below can only come from the
    // setting.
    ASSERT_FALSE(Buttons::Drawn(g.next));
    SettingManager::AllStageUnlock.set_value(true);
    EXPECT_TRUE(Buttons::Drawn(g.next));
    // With the unlock the arrow is drawn even where no stage follows, so the limit has to hold in
    // the press itself: index 39 must stay 39.
    g.Press(g.next);
    g.s.h.frames(5);
    EXPECT_EQ(g.s.StageIndex(), kStages - 1);
}

namespace offline = TemplateUIViews::Scripts::OfflineWarning;

TEST(GameButtons, PlayWhileOfflineOnlyShowsTheWarningAndOnceOnlineAndClosedTheSamePressGoesThrough) {
    Buttons g({{true, 3}, {false, kNone}});
    g.s.h.frames(20);
    const engine::Canvas& warning = *g.s.Find<offline::NetworkManager>().networkUiView;
    g.s.SetOnline(false);
    g.Press(g.s.Find<StageSelectButton>());
    g.s.h.frames(30);
    EXPECT_TRUE(warning.enabled());
    // The count starts at 1 and a press stopped by the warning leaves it there; the online press
    // at the end raises it to 2.
    EXPECT_EQ(AdsCycle::PublicCount(), 1) << "no pacing";
    EXPECT_TRUE(g.s.Events("game_start").empty());
    EXPECT_FLOAT_EQ(g.TitleAlpha(), 1.0f);
    EXPECT_TRUE(g.s.Is(GameStatus::Title));
    EXPECT_TRUE(GameScene::ActiveStages().empty());

    // OK keeps the warning while still offline; back online, it closes.
    g.Press(g.s.Find<offline::NetworkUICloseButton>());
    // As many frames as the closing wait below allows, so a warning merely slow to close would not
    // pass for one that stayed.
    g.s.h.frames(60);
    EXPECT_TRUE(warning.enabled());
    g.s.SetOnline(true);
    g.Press(g.s.Find<offline::NetworkUICloseButton>());
    ASSERT_TRUE(g.s.h.run_until([&] { return !warning.enabled(); }, 60));
    g.Press(g.s.Find<StageSelectButton>());
    g.s.h.frames(30);
    EXPECT_FALSE(warning.enabled());
    EXPECT_EQ(AdsCycle::PublicCount(), 2) << "a counted press";
    EXPECT_EQ(g.s.Events("game_start"), (std::vector<std::string>{"2"}));
    EXPECT_EQ(GameScene::ActiveStages(), std::vector<int>{1});
}

// Online, the same press would move index 0 to 1 and send "2". Offline the index, the status and
// the event list all stay as they were.
TEST(GameButtons, ResultNextWhileOfflineLeavesTheStageAsItIs) {
    Buttons g({{true, 3}, {false, kNone}});
    g.s.h.frames(2);
    g.SetIndex(0);
    g.Reach(GameStatus::Result);
    g.s.SetOnline(false);
    g.Press(g.s.Find<ResultNextButton>());
    g.s.h.frames(5);
    EXPECT_TRUE(g.s.Find<offline::NetworkManager>().networkUiView->enabled());
    EXPECT_EQ(g.s.StageIndex(), 0);
    EXPECT_TRUE(g.s.Is(GameStatus::Result));
    EXPECT_TRUE(g.s.Events("game_start").empty());
}

// PLAY raises the count from 1 to 2 without an ad, then NEXT fires one and sets it back to 1. With
// a counter for each button, NEXT would be on its own first press and show nothing.
TEST(GameButtons, PlayAndNextShareOnePacingCounterAndAFiringPressReportsTheAdFirst) {
    Buttons g({{true, 3}, {false, kNone}});
    g.s.h.frames(20);
    g.SetIndex(0);
    g.Press(g.s.Find<StageSelectButton>());
    ASSERT_TRUE(g.s.h.run_until([&] { return g.s.Is(GameStatus::InGame); }, 60));
    EXPECT_EQ(AdsCycle::PublicCount(), 2);
    EXPECT_EQ(g.s.InterstitialClose(), nullptr) << "the first counted press shows no ad";
    g.Reach(GameStatus::Result);
    g.Press(g.s.Find<ResultNextButton>());
    EXPECT_EQ(AdsCycle::PublicCount(), 1) << "the next press fired";
    ASSERT_TRUE(g.s.h.run_until([&] { return g.s.InterstitialClose() != nullptr; }, 40));
    g.s.Tap(*g.s.InterstitialClose());
    ASSERT_TRUE(g.s.h.run_until([&] { return g.s.Is(GameStatus::InGame); }, 60));
    // Events() lists one event name at a time, so the order between the ad's report and the second
    // "game_start" can only be read from the full list.
    std::vector<std::string> names;
    for (const auto& e : g.s.services.analytics->events()) names.push_back(e.name);
    EXPECT_EQ(names, (std::vector<std::string>{"game_start", "view_ad_inst", "game_start"}));
    EXPECT_EQ(g.s.Events("game_start"), (std::vector<std::string>{"1", "2"}));
}

TEST(GameButtons, SettingsOpensThePageAndEachPressRestartsThePanelFade) {
    Buttons g({{false, kNone}});
    g.s.h.frames(20);
    SettingButton& gear = g.s.Find<SettingButton>();
    g.s.Tap(gear);
    ASSERT_TRUE(g.s.h.run_until([&] { return gear.settingView->enabled(); }, 30));
    g.s.h.frame();  // the fade starts in the next tween step
    EXPECT_LT(gear.settingPanelGroup->alpha, 0.2f);
    g.s.h.frames(11);  // 0.16 s and a little
    EXPECT_FLOAT_EQ(gear.settingPanelGroup->alpha, 1.0f);

    // The open page covers the gear: a press that still reaches it (a second finger's, say)
    // fades the panel in from nothing again.
    g.s.h.frames(30);  // the button's own fades end first
    const engine::PointerEventData press{GameScene::Centre(gear), &gear.object()};
    // The handlers are called directly, since a tap at this point would land on the page above the
    // gear. Down and up together make up the press.
    gear.on_pointer_down(press);
    gear.on_pointer_up(press);
    // The panel stood at 1 before, so an alpha under 0.2 can only mean the fade began anew.
    EXPECT_TRUE(g.s.h.run_until([&] { return gear.settingPanelGroup->alpha < 0.2f; }, 30)) << "from 0 again";
    EXPECT_TRUE(gear.settingView->enabled());
}

}  // namespace
