// Launches on the player's own scene: where each stored state begins, frame by frame; the
// first launch and the one after it (the consent dialog, stage one played to the end, and the
// next launch opening at the title with the progress).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/app/application.hpp"
#include "engine/input/input.hpp"

#include "game/consent/Popup.hpp"
#include "game/flow/screens/InGameView.hpp"
#include "game/flow/screens/UIManager.hpp"
#include "game/flow/stages/AchievementManager.hpp"
#include "tests/content/game_scene.hpp"

using game_scene_test::GameScene;
using game_scene_test::Stored;

namespace {

// Every event as "name key=value ...", in the order sent.
std::vector<std::string> Events(const GameScene& s) {
    std::vector<std::string> out;
    for (const auto& e : s.services.analytics->events()) {
        std::string line = e.name;
        if (e.params)
            for (const auto& [k, v] : *e.params) line += " " + k + "=" + v;
        out.push_back(line);
    }
    return out;
}

nlohmann::json ReadJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    return in ? nlohmann::json::parse(in) : nlohmann::json();
}

bool PopupShown(const GameScene& s) {
    const auto& group = s.Find<PrivacyAgreement::Popup>().canvasGroup;
    return group->interactable && group->transform().local_scale().x > 0;
}

// Counts the entries of one state from the first frame on.
struct EntryCount {
    explicit EntryCount(engine::Event<>& action) { action.add_listener([this] { ++count; }); }
    int count = 0;
};

TEST(FirstLaunch, TheAgreementOpensStageOneAndTheNextLaunchOpensAtTheTitleWithTheProgress) {
    engine::TemporaryDataFolder data;
    float clearTime = 0;
    {
        GameScene s(data);
        EntryCount initialize(s.game().OnInitializeAction);
        const UIManager& ui = s.Find<UIManager>();
        PrivacyAgreement::Popup& popup = s.Find<PrivacyAgreement::Popup>();
        s.h.frames(8);
        // The dialog waits; nothing of the game has begun.
        ASSERT_TRUE(PopupShown(s));
        EXPECT_TRUE(s.Is(GameStatus::Loading));
        EXPECT_TRUE(Events(s).empty());

        // A tap beside the panel, on the overlay, agrees to nothing.
        s.Tap({5, 400});
        s.h.frames(4);
        EXPECT_FALSE(popup.IsAgreed());
        EXPECT_TRUE(PopupShown(s));

        // The finger on the agree button, through the UI event system.
        s.Tap(*popup.nextButton);
        EXPECT_TRUE(popup.IsAgreed());
        EXPECT_FALSE(PopupShown(s));
        EXPECT_EQ(ReadJson(data / engine::kPreferenceFileName)["PrivacyAgreement"], 1);

        ASSERT_TRUE(s.h.run_until([&] { return !s.Is(GameStatus::Loading); }, 60));
        EXPECT_EQ(Events(s), std::vector<std::string>{"game_start stage=1"});
        EXPECT_EQ(ui.titlePanelCanvasGroup->alpha, 0.0f);
        EXPECT_EQ(GameScene::ActiveStages(), std::vector<int>{0});
        EXPECT_EQ(s.Find<InGameView>().stageNumberTMP->text, "1");
        EXPECT_EQ(initialize.count, 1);

        // Stage one played to the end, the tutorial's hand along the first drop.
        ASSERT_TRUE(s.CompleteStage());
        s.h.frame();
        EXPECT_TRUE(SettingManager::IsTutorialCompleted.value());
        EXPECT_EQ(Events(s), (std::vector<std::string>{"game_start stage=1", "get_score stage=1 score=3"}));
        EXPECT_TRUE(ui.resultView->enabled());
        clearTime = s.Find<AchievementManager>().stageSaves.at(0).clearTime;
    }

    {
        GameScene s(data);
        EntryCount title(s.game().OnTitleAction);
        const UIManager& ui = s.Find<UIManager>();
        s.h.frames(2);
        EXPECT_FALSE(PopupShown(s));
        EXPECT_TRUE(s.Is(GameStatus::Title));
        EXPECT_EQ(title.count, 1);
        EXPECT_TRUE(Events(s).empty());
        // The progress is back: the first uncompleted stage, its label, the records.
        EXPECT_EQ(s.StageIndex(), 1);
        EXPECT_EQ(SettingManager::LatestCompleteStageNumber.value(), 1);
        EXPECT_EQ(s.Find<AchievementManager>().stageSaves,
                  (std::vector<StageSaveData>{{1, true, clearTime}, {2, false, StageSaveData::NoClearTime}}));
        EXPECT_TRUE(SettingManager::IsTutorialCompleted.value());
        EXPECT_EQ(s.Find<InGameView>().stageNumberTMP->text, "2");
        // The title screen, nothing else: no stage shown.
        EXPECT_TRUE(ui.stageSelectView->enabled());
        EXPECT_FALSE(ui.inGameView->enabled());
        EXPECT_FALSE(ui.resultView->enabled());
        EXPECT_TRUE(GameScene::ActiveStages().empty());
    }
}

constexpr float kDt = game_scene_test::kExactDt;

struct LaunchCase {
    const char* what;
    bool agreed;
    const char* tutorialKey;  // "" leaves it out
    bool entersStage;         // the loading step opens the current stage (else the title)
};

// What one launch did, frame by frame, until it settled.
struct LaunchTrace {
    std::optional<std::uint64_t> popupShown;
    std::optional<std::uint64_t> leftLoading;  // the first frame with another status
    std::optional<std::uint64_t> panelFadeStart, panelFadeEnd;  // the title panel's fade out
    std::vector<float> panelAlpha;  // after each frame, from frame 1
    std::vector<std::string> events;   // "name{values}@frame"
    std::vector<std::string> entries;  // "State@frame"
};

// Runs a launch for 40 frames; while the dialog stands it presses the agree button with the
// mouse once: down in frame 10, up and click in frame 11.
LaunchTrace RunLaunch(GameScene& s) {
    LaunchTrace t;
    GameManager& game = s.game();
    const auto entry = [&](const char* name) {
        return [&t, &s, name] { t.entries.push_back(name + ("@" + std::to_string(s.Frame()))); };
    };
    game.OnTitleAction.add_listener(entry("Title"));
    game.OnInitializeAction.add_listener(entry("Initialize"));
    game.OnInGameAction.add_listener(entry("InGame"));
    game.OnResultAction.add_listener(entry("Result"));
    const engine::CanvasGroup& panel = *s.Find<UIManager>().titlePanelCanvasGroup;
    PrivacyAgreement::Popup& popup = s.Find<PrivacyAgreement::Popup>();
    float lastAlpha = panel.alpha;
    bool pressed = false;
    while (s.Frame() < 40) {
        if (!pressed && PopupShown(s) && s.Frame() >= 9) {
            s.input->set_mouse_position(GameScene::Centre(*popup.nextButton));
            s.input->click();
            pressed = true;
        }
        s.h.frame();
        const std::uint64_t f = s.Frame();
        if (!t.popupShown && PopupShown(s)) t.popupShown = f;
        if (!t.leftLoading && !s.Is(GameStatus::Loading)) t.leftLoading = f;
        const float a = panel.alpha;
        t.panelAlpha.push_back(a);
        if (!t.panelFadeStart && a < lastAlpha) t.panelFadeStart = f;
        if (t.panelFadeStart && !t.panelFadeEnd && a == 0.0f) t.panelFadeEnd = f;
        lastAlpha = a;
    }
    for (const auto& e : s.services.analytics->events()) {
        std::string text = e.name + "{";
        if (e.params)
            for (const auto& [k, v] : *e.params) text += k + ":" + v + ";";
        t.events.push_back(text + "}@" + std::to_string(e.frame));
    }
    return t;
}

TEST(Launch, TheConsentWaitAndTheLoadingStepDecideWhereEachLaunchBegins) {
    const std::vector<LaunchCase> cases = {
        {"agreed, tutorial key absent", true, "", true},
        {"agreed, tutorial stored false", true, "false", true},
        {"agreed, tutorial stored true", true, "true", false},
        {"first launch: no agreement, no key", false, "", true},
        {"no agreement, tutorial stored false", false, "false", true},
        {"no agreement, tutorial stored true", false, "true", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        engine::TemporaryDataFolder data;
        GameScene s(game_scene_test::StoreLaunch(data, c.agreed, {}, c.tutorialKey), {.dt = kDt});
        const LaunchTrace t = RunLaunch(s);

        // The popup shows in the first frame unless the agreement is stored.
        if (c.agreed) {
            EXPECT_FALSE(t.popupShown);
        } else {
            EXPECT_EQ(t.popupShown, 1u);
        }
        // The loading step runs when the consent wait ends: with the agreement stored still
        // only in the next frame; else in the frame of the click (mouse up in frame 11).
        const std::uint64_t L = c.agreed ? 2u : 11u;
        const auto at = [](const char* what, std::uint64_t frame) { return what + ("@" + std::to_string(frame)); };
        if (c.entersStage) {
            // "game_start" for stage 1 at once, then the 0.2 s fade (13 steps of 1/64 s), then
            // stage 1 opens and the Initialize handlers run in that same pass; the play
            // controller moves on to InGame, seen in the next frame.
            EXPECT_EQ(t.events, std::vector<std::string>{at("game_start{stage:1;}", L)});
            EXPECT_EQ(t.panelFadeStart, L);
            EXPECT_EQ(t.panelFadeEnd, L + 12);
            EXPECT_EQ(t.leftLoading, L + 12);
            EXPECT_EQ(t.entries, (std::vector<std::string>{at("Initialize", L + 12), at("InGame", L + 13)}));
            EXPECT_EQ(GameScene::ActiveStages(), std::vector<int>{0});
        } else {
            // Title at once, in the same pass; no event, no stage opened; the title view fades
            // the screen in from nothing and nothing fades it out.
            EXPECT_TRUE(t.events.empty());
            EXPECT_LT(t.panelAlpha.at(L - 1), 0.1f);
            EXPECT_TRUE(std::is_sorted(t.panelAlpha.begin() + static_cast<std::ptrdiff_t>(L - 1), t.panelAlpha.end()));
            EXPECT_EQ(t.panelAlpha.back(), 1.0f);
            EXPECT_EQ(t.leftLoading, L);
            EXPECT_EQ(t.entries, std::vector<std::string>{at("Title", L)});
            EXPECT_TRUE(s.Is(GameStatus::Title));
            EXPECT_TRUE(GameScene::ActiveStages().empty());
        }
    }
}

TEST(Launch, StoredProgressWithoutTheTutorialKeyOpensTheFirstUncompletedStage) {
    engine::TemporaryDataFolder data;
    GameScene s(game_scene_test::StoreLaunch(data, true, {{true, 4}, {true, 9}, {false, game_scene_test::kNone}}, ""), {.dt = kDt});
    s.h.frames(20);
    EXPECT_EQ(Events(s), std::vector<std::string>{"game_start stage=3"});
    EXPECT_EQ(GameScene::ActiveStages(), std::vector<int>{2});
    EXPECT_EQ(s.Find<InGameView>().stageNumberTMP->text, "3");
    EXPECT_TRUE(s.Is(GameStatus::InGame));
}

TEST(Launch, TheFirstFrameAsksForSixtyFramesASecondAndOneTouch) {
    engine::TemporaryDataFolder data;
    GameScene s(game_scene_test::StoreLaunch(data, true, {}));
    engine::Application::set_target_frame_rate(30);
    engine::input().set_multi_touch_enabled(true);
    EXPECT_TRUE(s.Is(GameStatus::Loading));
    s.h.frame();
    EXPECT_EQ(engine::Application::target_frame_rate(), 60);
    EXPECT_FALSE(engine::input().multi_touch_enabled());
}

}  // namespace
