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

// The presses whose answer is a modal page or an ad (the offline warning, the settings page,
// the interstitial): on the game's scene that page covers the button and the ad waits to be
// closed, so these run on the small scene, where the button's own behaviour shows. The rest
// of the buttons are pressed on the game's scene in tests/content/game_buttons_test.cpp.
namespace {

// Stands in the time slot of the stages stored as uncompleted.
constexpr float kNone = 3600;

class GameButtons : public ::testing::Test {
protected:
    engine::TemporaryDataFolder data;
};

// The warning has to replace the whole press: the counter, the analytics, the fade, the status and
// the stages are each checked for staying as they were.
TEST_F(GameButtons, PlayWhileOfflineOnlyShowsTheWarning) {
    GalleryScene g({{true, 3}, {false, kNone}});
    g.s.h.frames(2);
    g.SetOnline(false);
    g.Tap(gt::kPlay);
    g.s.h.frames(30);
    EXPECT_TRUE(g.offlineWarning->enabled());
    EXPECT_EQ(AdsCycle::PublicCount(), 1) << "no pacing";
    EXPECT_TRUE(g.GameStarts().empty());
    // The 30 frames are long enough for a title fade-out to have run, so an alpha of 1 shows that
    // none was started.
    EXPECT_FLOAT_EQ(g.s.titlePanel->alpha, 1.0f);
    EXPECT_TRUE(g.s.game->Equals(GameStatus::Title));
    EXPECT_EQ(g.s.ActiveStages(), (std::vector<bool>{false, false, false, false}));

    // Back online, the same press goes through.
    g.SetOnline(true);
    g.Tap(gt::kPlay);
    g.s.h.frames(30);
    EXPECT_EQ(AdsCycle::PublicCount(), 2) << "a counted press";
    // Stage 1 is completed, so the launch selected index 1. The event carries the stage number,
    // which is the index plus one.
    EXPECT_EQ(g.GameStarts(), (std::vector<std::string>{"2"}));
    EXPECT_TRUE(g.s.game->Equals(GameStatus::Initialize));
}

// The counter goes from 1 to 2 with the play press, and the next press fires and puts it back to
// 1. If each button had its own counter, the second press would not fire.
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
    // The names are collected in the order they were sent, so the comparison also proves that
    // view_ad_inst comes before the second game_start.
    std::vector<std::string> names;
    for (const auto& e : g.s.services.analytics->events()) names.push_back(e.name);
    EXPECT_EQ(names, (std::vector<std::string>{"game_start", "view_ad_inst", "game_start"}));
    EXPECT_EQ(g.GameStarts(), (std::vector<std::string>{"1", "2"}));
    EXPECT_TRUE(g.s.game->Equals(GameStatus::Initialize)) << "no ad ready: on at once";
}

// The offline check comes before the index is advanced; otherwise the result screen would stay up
// with another stage already selected.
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
    // The panel stood at 1 and the page was never closed, so a value under 0.2 can come only from
    // a fade that started over.
    EXPECT_TRUE(g.s.h.run_until([&] { return g.settingPanel->alpha < 0.2f; }, 30)) << "from 0 again";
    EXPECT_TRUE(g.settingView->enabled());
}

}  // namespace
