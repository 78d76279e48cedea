// What only a development build (-DJG_DEVELOPMENT=ON) does: the flow starts the debug
// options panel, and the player can open it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/image/png.hpp"
#include "engine/input/keyboard.hpp"
#include "engine/services/debug_panel_view.hpp"
#include "engine/services/services.hpp"
#include "engine/testing/temporary_data_folder.hpp"
#include "game/flow/AppEnvironment.hpp"
#include "game/flow/DebugOptions.hpp"
#include "tests/app/player_process.hpp"
#include "tests/content/game_scene.hpp"

namespace fs = std::filesystem;
using game_scene_test::GameScene;

namespace {

TEST(DevelopmentBuild, TheFlowStartUpStartsThePanelOnceWithOneDebugOptions) {
    // Without the development flag this stops the build, so the test can't run against the wrong
    // configuration.
    static_assert(AppEnvironment::IsDevelopment);
    GameScene s(0);
    s.h.frames(3);
    // The size is asserted, not just expected, because the next line indexes the first entry.
    ASSERT_EQ(s.services.debug_panel->started().size(), 1u);
    EXPECT_NE(dynamic_cast<DebugOptions*>(s.services.debug_panel->started()[0].get()), nullptr);
}

TEST(DevelopmentBuild, F1OpensTheRealPanelOverTheGameAndItWritesTheSettings) {
    engine::TemporaryDataFolder data;
    // The stored progress is empty, so no stage counts as completed before the toggle is tapped.
    GameScene s(game_scene_test::StoreLaunch(data, true, {}), {.desktopDebugPanel = true});
    s.h.frame();
    auto views = s.h.scene().find_all_of_type<engine::DebugPanelView>();
    ASSERT_EQ(views.size(), 1u);
    engine::DebugPanelView& view = *views[0];
    EXPECT_FALSE(view.is_open());
    // The press alone opens nothing here; the panel is expected open after the following frame has
    // run.
    engine::keyboard().press(engine::Key::F1);
    s.h.frame();
    ASSERT_TRUE(view.is_open());
    s.Tap(*view.row("AllStageUnlock")->toggle);
    EXPECT_TRUE(SettingManager::AllStageUnlock.value());
    // With nothing completed in the save, the 40 can only come from the unlock toggle.
    EXPECT_EQ(SettingManager::LatestCompleteStageNumber.value(), 40) << "the progress keeper heard it";
}

// Runs the development player built beside this test; the exit status (-1 when killed).
int RunPlayer(const std::vector<std::string>& args, const fs::path& log) {
    return player_test::RunPlayer(args, log.string(), log.string()).status;
}

// Mean brightness (0 to 255) of the picture's middle: the white agreement dialog on a
// first launch, the dark panel once it is open.
double MiddleBrightness(const engine::Texture2D& t) {
    // Samples the middle half of the rows and the middle three fifths of the columns. A 100 x 100
    // picture gives rows 25 to 74 and columns 20 to 79, so 3000 pixels are averaged.
    double sum = 0;
    std::size_t n = 0;
    for (int y = t.height() / 4; y < t.height() * 3 / 4; ++y)
        for (int x = t.width() / 5; x < t.width() * 4 / 5; ++x, ++n) {
            // The three channels weigh the same and alpha is ignored: white gives 255, pure red
            // 85.
            const engine::Color32 c = t.get_pixel32(x, y);
            sum += (c.r + c.g + c.b) / 3.0;
        }
    // A picture with no pixels gives 0, which would pass as dark; the bright limit on the other
    // picture would still fail.
    return n ? sum / static_cast<double>(n) : 0;
}

TEST(DevelopmentPlayer, AHeadlessRunOpensThePanelAndWritesAScreenshot) {
    engine::TemporaryDataFolder data;
    const fs::path shot = data / "panel.png", plain = data / "plain.png";
    // Each run gets its own data folder, so the second is a first launch too and shows the
    // agreement dialog. Apart from paths, the runs differ only in the panel flag, which ties the
    // change in brightness to the panel.
    ASSERT_EQ(RunPlayer({"--headless", "--frames", "6", "--debug-panel-open", "--screenshot", shot.string(),
                         "--data-dir", (data / "a").string()},
                        data / "panel.log"),
              0);
    ASSERT_EQ(RunPlayer({"--headless", "--frames", "6", "--screenshot", plain.string(), "--data-dir",
                         (data / "b").string()},
                        data / "plain.log"),
              0);
    const engine::PngDecodeResult open = engine::load_png(shot), closed = engine::load_png(plain);
    ASSERT_TRUE(open.ok()) << open.error;
    ASSERT_TRUE(closed.ok()) << closed.error;
    // The limits lie far apart, at 90 and 180, so small changes in colour or layout don't flip the
    // result.
    EXPECT_LT(MiddleBrightness(*open.texture), 90);
    EXPECT_GT(MiddleBrightness(*closed.texture), 180);
}

}  // namespace
