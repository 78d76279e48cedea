#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/testing/temporary_data_folder.hpp"
#include "game/ads/AdsCycle.hpp"
#include "game/flow/SettingManager.hpp"
#include "tests/game/flow/screens/GalleryScene.hpp"

using gallery_test::GalleryScene;
using gallery_test::Stored;
namespace gt = gallery_test;

namespace {

constexpr float kNone = 3600;

class GameButtons : public ::testing::Test {
protected:
    engine::TemporaryDataFolder data;
};

TEST_F(GameButtons, PlayWhileOfflineOnlyShowsTheWarning) {
    GalleryScene g({{true, 3}, {false, kNone}});
    g.s.h.frames(2);
    g.SetOnline(false);
    g.Tap(gt::kPlay);
    g.s.h.frames(30);
    EXPECT_TRUE(g.offlineWarning->enabled());
    EXPECT_EQ(AdsCycle::PublicCount(), 1) << "no pacing";
    EXPECT_TRUE(g.GameStarts().empty());
    EXPECT_FLOAT_EQ(g.s.titlePanel->alpha, 1.0f);
    EXPECT_TRUE(g.s.game->Equals(GameStatus::Title));
    EXPECT_EQ(g.s.ActiveStages(), (std::vector<bool>{false, false, false, false}));

    // Back online, the same press goes through.
    g.SetOnline(true);
    g.Tap(gt::kPlay);
    g.s.h.frames(30);
    EXPECT_EQ(AdsCycle::PublicCount(), 2) << "a counted press";
    EXPECT_EQ(g.GameStarts(), (std::vector<std::string>{"2"}));
    EXPECT_TRUE(g.s.game->Equals(GameStatus::Initialize));
}

TEST_F(GameButtons, PlaySendsTheStageBeforeTheFadeAndOpensTheOneShownAfterIt) {
    GalleryScene g({{true, 3}, {true, 3}, {false, kNone}});
    g.s.h.frames(20);  // the title's own fade-in ends
    g.SetIndex(0);
    g.s.Click(gt::Screen(gt::kPlay));
    ASSERT_TRUE(g.s.h.run_until([&] { return g.s.titlePanel->alpha < 1; }, 30)) << "the title fades out";
    EXPECT_TRUE(g.s.game->Equals(GameStatus::Title)) << "nothing opens before the fade ends";
    g.SetIndex(2);  // an arrow moved during the fade
    ASSERT_TRUE(g.s.h.run_until([&] { return g.s.game->Equals(GameStatus::Initialize); }, 30));
    EXPECT_FLOAT_EQ(g.s.titlePanel->alpha, 0.0f);
    EXPECT_EQ(g.s.ActiveStages(), (std::vector<bool>{false, false, true, false}));
    g.s.h.frames(5);
    EXPECT_EQ(g.GameStarts(), (std::vector<std::string>{"1"}));
}

TEST_F(GameButtons, PlayAndNextShareOnePacingCounterAndAFiringPressReportsTheAdFirst) {
    GalleryScene g({{true, 3}, {false, kNone}});
    g.s.h.frames(20);
    g.SetIndex(0);
    g.Tap(gt::kPlay);
    g.s.h.frames(20);
    ASSERT_TRUE(g.s.game->Equals(GameStatus::Initialize));
    EXPECT_EQ(AdsCycle::PublicCount(), 2);
    g.Reach(GameStatus::Result);
    g.Tap(gt::kResultNext);
    g.s.h.frames(5);
    EXPECT_EQ(AdsCycle::PublicCount(), 1) << "the next press fired";
    std::vector<std::string> names;
    for (const auto& e : g.s.services.analytics->events()) names.push_back(e.name);
    EXPECT_EQ(names, (std::vector<std::string>{"game_start", "view_ad_inst", "game_start"}));
    EXPECT_EQ(g.GameStarts(), (std::vector<std::string>{"1", "2"}));
    EXPECT_TRUE(g.s.game->Equals(GameStatus::Initialize)) << "no ad ready: on at once";
}

TEST_F(GameButtons, ResultNextAdvancesAndWrapsAfterTheLastStage) {
    struct Case {
        int index;
        int expected;
        const char* gameStart;
    };
    for (const Case& c : std::vector<Case>{{0, 1, "2"}, {2, 3, "4"}, {3, 0, "1"}}) {
        SCOPED_TRACE(c.index);
        GalleryScene g({{true, 3}, {true, 3}, {true, 3}, {true, 3}});
        g.s.h.frames(2);
        g.SetIndex(c.index);
        g.Reach(GameStatus::Result);
        ASSERT_TRUE(g.s.resultView->enabled());
        g.Tap(gt::kResultNext);
        g.s.h.frames(3);
        EXPECT_EQ(g.Index(), c.expected);
        EXPECT_TRUE(g.s.game->Equals(GameStatus::Initialize));
        EXPECT_TRUE(g.s.StageActive(c.expected));
        EXPECT_EQ(g.GameStarts(), (std::vector<std::string>{c.gameStart}));
        EXPECT_FLOAT_EQ(g.s.titlePanel->alpha, 1.0f) << "nothing is faded";
    }
}

TEST_F(GameButtons, ResultNextWhileOfflineLeavesTheStageAsItIs) {
    GalleryScene g({{true, 3}, {false, kNone}});
    g.s.h.frames(2);
    g.SetIndex(0);
    g.Reach(GameStatus::Result);
    g.SetOnline(false);
    g.Tap(gt::kResultNext);
    g.s.h.frames(5);
    EXPECT_TRUE(g.offlineWarning->enabled());
    EXPECT_EQ(g.Index(), 0);
    EXPECT_TRUE(g.s.game->Equals(GameStatus::Result));
    EXPECT_TRUE(g.GameStarts().empty());
}

TEST_F(GameButtons, HomeReturnsToTheTitleOnlyOnceTheTutorialKeyExists) {
    struct Case {
        const char* key;  // "" leaves it out
        GameStatus after;
    };
    for (const Case& c : std::vector<Case>{{"", GameStatus::InGame}, {"false", GameStatus::Title},
                                           {"true", GameStatus::Title}}) {
        SCOPED_TRACE(std::string("key: ") + c.key);
        GalleryScene g({{false, kNone}}, 4, c.key);
        g.s.h.frames(30);  // without the key the first stage opens at once, after the title fade
        g.Reach(GameStatus::InGame);
        ASSERT_TRUE(g.s.inGameView->enabled());
        g.Tap(gt::kHome);
        g.s.h.frames(3);
        EXPECT_EQ(g.s.game->Get(), c.after);
    }
}

TEST_F(GameButtons, TheArrowsShowOnlyWhereTheyCanMove) {
    struct Case {
        const char* what;
        std::vector<Stored> progress;
        int index;
        bool prev, next;
    };
    const std::vector<Case> cases = {
        {"first stage, completed", {{true, 3}, {true, 3}, {false, kNone}}, 0, false, true},
        {"middle stage, completed", {{true, 3}, {true, 3}, {false, kNone}}, 1, true, true},
        {"first uncompleted stage", {{true, 3}, {true, 3}, {false, kNone}}, 2, true, false},
        {"first stage, uncompleted", {{false, kNone}}, 0, false, false},
        {"last stage, completed", {{true, 3}, {true, 3}, {true, 3}, {true, 3}}, 3, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GalleryScene g(c.progress);
        g.s.h.frames(2);
        g.SetIndex(c.index);
        EXPECT_EQ(g.prevImage->enabled(), c.prev);
        EXPECT_EQ(g.prevGroup->blocks_raycasts, c.prev);
        EXPECT_FLOAT_EQ(g.prevGroup->alpha, c.prev ? 1.0f : 0.0f);
        EXPECT_EQ(g.nextImage->enabled(), c.next);
        EXPECT_EQ(g.nextGroup->blocks_raycasts, c.next);
        EXPECT_FLOAT_EQ(g.nextGroup->alpha, c.next ? 1.0f : 0.0f);
    }
}

TEST_F(GameButtons, ArrowPressesBrowseAndAnArrowThatHidesItselfStaysUntouchable) {
    GalleryScene g({{true, 3}, {false, kNone}});
    g.s.h.frames(2);
    ASSERT_EQ(g.Index(), 1);
    g.Tap(gt::kPrev);
    EXPECT_EQ(g.Index(), 0);
    EXPECT_EQ(g.stageLabel->text, "STAGE1");
    g.s.h.frames(40);  // the press fades end
    EXPECT_FALSE(g.prevImage->enabled());
    EXPECT_FALSE(g.prevGroup->blocks_raycasts);
    EXPECT_FLOAT_EQ(g.prevGroup->alpha, 1.0f) << "raised again by the press fades, yet invisible";

    g.Tap(gt::kNextArrow);
    EXPECT_EQ(g.Index(), 1);
    g.s.h.frames(40);
    EXPECT_FALSE(g.nextImage->enabled());
    g.Tap(gt::kNextArrow);
    EXPECT_EQ(g.Index(), 1);
    EXPECT_FLOAT_EQ(g.nextGroup->transform().local_scale().x, 1.0f) << "a hidden arrow takes no press";
    EXPECT_TRUE(g.prevImage->enabled());
}

TEST_F(GameButtons, UnlockAllShowsTheNextArrowButNeverMovesPastTheLastStage) {
    GalleryScene g({{true, 3}, {true, 3}, {true, 3}, {true, 3}});
    g.s.h.frames(2);
    g.SetIndex(3);
    ASSERT_FALSE(g.nextImage->enabled());
    SettingManager::AllStageUnlock.set_value(true);
    EXPECT_TRUE(g.nextImage->enabled());
    g.Tap(gt::kNextArrow);
    g.s.h.frames(5);
    EXPECT_EQ(g.Index(), 3);
}

TEST_F(GameButtons, SettingsOpensThePageAndEachPressRestartsThePanelFade) {
    GalleryScene g({{false, kNone}});
    g.s.h.frames(2);
    g.s.Click(gt::Screen(gt::kSettings));
    ASSERT_TRUE(g.s.h.run_until([&] { return g.settingView->enabled(); }, 30));
    g.s.h.frame();  // the fade starts in the next tween step
    EXPECT_LT(g.settingPanel->alpha, 0.2f);
    g.s.h.frames(11);  // 0.16 s and a little
    EXPECT_FLOAT_EQ(g.settingPanel->alpha, 1.0f);

    g.s.h.frames(30);  // the button's own fades end first
    g.s.Click(gt::Screen(gt::kSettings));  // the page is still open
    EXPECT_TRUE(g.s.h.run_until([&] { return g.settingPanel->alpha < 0.2f; }, 30)) << "from 0 again";
    EXPECT_TRUE(g.settingView->enabled());
}

}  // namespace
