/*
 * Checks the debug options at three places: the values in SettingManager, the save file on disk
 * and the rows of the debug panel. The fixture pairs a fresh data folder with default settings and
 * records each property_changed name. Loading and resetting share one parameterised test, saving
 * and the tutorial reset compare the whole file, and the panel test clicks real buttons to follow
 * a change from row to setting and back.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/app/screen.hpp"
#include "engine/services/debug_panel_view.hpp"
#include "engine/storage/data_folder.hpp"
#include "engine/storage/preference_store.hpp"
#include "engine/storage/save_data.hpp"
#include "engine/testing/harness.hpp"
#include "engine/testing/scripted_input.hpp"
#include "engine/testing/temporary_data_folder.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_events.hpp"
#include "game/flow/DebugOptions.hpp"
#include "tests/game/flow/DebugSettings.hpp"
#include "tests/game/flow/DefaultSettings.hpp"

using flow_test::Six;
using flow_test::kChanged;
using flow_test::kDefaults;
using flow_test::Current;
using flow_test::Assign;

namespace {

// Compared as a whole list, so a missing, repeated or reordered name fails the test.
const std::vector<std::string> kNotificationOrder{"AllStageUnlock",      "ShowAdvertise",  "InterstitialLimitStageNumber",
                                                  "SelectedStageNumber", "DebugStar3Time", "DebugStar2Time"};

// A file that cannot be opened gives a null value, which equals no object, so the comparison fails
// readably. Malformed content throws from parse instead.
nlohmann::json ReadJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    return in ? nlohmann::json::parse(in) : nlohmann::json();
}

// A fresh data folder and default settings; the notifications the panel would receive.
struct DebugOptionsFixture {
    // Members are built in this order and destroyed in reverse, so the folder is there before the
    // settings and options and outlasts both.
    engine::TemporaryDataFolder data;
    flow_test::DefaultSettings settings;
    DebugOptions options;
    std::vector<std::string> notified;
    DebugOptionsFixture() {
        // The name arrives as a view and is copied into a string, so the list does not depend on
        // how long the view stays valid.
        options.property_changed.add_listener([this](std::string_view n) { notified.emplace_back(n); });
    }
};

// One run: before prepares the state, act is the call under test, and after is what SettingManager
// must hold at the end.
struct ParameterCase {
    const char* what;
    std::function<void(DebugOptions&)> before;  // its notifications are not counted
    std::function<void(DebugOptions&)> act;
    Six after;
};
// Found by GoogleTest through its name, so a failing case is printed as its sentence rather than
// as raw bytes.
void PrintTo(const ParameterCase& c, std::ostream* os) { *os << c.what; }

class DebugOptionsParameters : public ::testing::TestWithParam<ParameterCase> {};

TEST_P(DebugOptionsParameters, LoadAndResetAssignTheSixThenNotifyEachNameOnceInOrder) {
    const ParameterCase& c = GetParam();
    DebugOptionsFixture f;
    c.before(f.options);
    f.notified.clear();
    c.act(f.options);
    EXPECT_EQ(Current(), c.after) << c.what;
    EXPECT_EQ(f.notified, kNotificationOrder) << c.what;
}

// In the first case 5 is saved, 7 is set in memory only, and loading brings 5 back. In the second
// the reset stands between save and load, so the changed values can come only from the store,
// which the reset must therefore leave alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, DebugOptionsParameters,
    ::testing::Values(
        ParameterCase{"save, DebugStar3Time to 7, load: the saved 5 is back",
                      [](DebugOptions& o) {
                          o.SaveParameters();
                          o.DebugStar3Time(7);
                      },
                      [](DebugOptions& o) { o.LoadParameters(); }, kDefaults},
        ParameterCase{"changed values saved, reset, load: the saved values are back",
                      [](DebugOptions& o) {
                          Assign(o, kChanged);
                          o.SaveParameters();
                          o.ResetParameters();
                      },
                      [](DebugOptions& o) { o.LoadParameters(); }, kChanged},
        ParameterCase{"load with no saved debug keys: the six defaults",
                      [](DebugOptions& o) { Assign(o, kChanged); }, [](DebugOptions& o) { o.LoadParameters(); },
                      kDefaults},
        ParameterCase{"reset after changes: the six defaults",
                      [](DebugOptions& o) { Assign(o, kChanged); }, [](DebugOptions& o) { o.ResetParameters(); },
                      kDefaults},
        ParameterCase{"reset with nothing changed still notifies all six", [](DebugOptions&) {},
                      [](DebugOptions& o) { o.ResetParameters(); }, kDefaults}));

TEST(DebugOptionsSave, WritesTheSixKeysWithTheirTypesAndNothingElseChanges) {
    DebugOptionsFixture f;
    // An unrelated key written beforehand shows that saving adds to the file and does not replace
    // it.
    engine::SaveData::instance().save("IsTutorialCompleted", true);
    Assign(f.options, kChanged);
    f.options.SaveParameters();
    // The whole object is compared, so an extra key fails as well; the order of keys in the file
    // does not matter.
    EXPECT_EQ(ReadJson(f.data / engine::kSaveDataFileName),
              (nlohmann::json{{"IsTutorialCompleted", true},
                              {"AllStageUnlock", true},
                              {"ShowAdvertise", false},
                              {"InterstitialLimitStageNumber", 4},
                              {"SelectedStageNumber", 7},
                              {"DebugStar3Time", 2.5},
                              {"DebugStar2Time", 3.0}}));
    // The list is not cleared in this test, so the Assign call above must have been silent too.
    EXPECT_TRUE(f.notified.empty()) << "saving notifies nobody";
}

TEST(DebugOptionsResetTutorial, DeletesOnlyTheTutorialKeyAndLeavesTheFlagInMemory) {
    DebugOptionsFixture f;
    engine::SaveData::instance().save("IsTutorialCompleted", true);
    engine::SaveData::instance().save("_completeLatestStageNumber", 2);
    // The flag in memory is set apart from the saved key, so the test can see the key vanish while
    // the flag stays true.
    SettingManager::IsTutorialCompleted.set_value(true);
    f.options.ResetTutorial();
    EXPECT_EQ(ReadJson(f.data / engine::kSaveDataFileName), (nlohmann::json{{"_completeLatestStageNumber", 2}}));
    EXPECT_TRUE(SettingManager::IsTutorialCompleted.value());
}

TEST(DebugOptionsPanel, ShowsTheGroupsInOrderAndWritesTheSettingsFromThePanel) {
    engine::TemporaryDataFolder data;
    flow_test::DefaultSettings settings;
    engine::testkit::Harness h;
    engine::screen().set_size(900, 1600);
    auto* input = &engine::input().use_source<engine::ScriptedInput>();
    engine::UiEventSystem::get();
    // Shared with the view; the test keeps its own pointer in order to save without going through
    // the panel.
    auto options = std::make_shared<DebugOptions>();
    engine::DebugPanelView& view = engine::DebugPanelView::create(h.scene(), options);
    EXPECT_EQ(view.shown_lines(), (std::vector<std::string>{
                                      "# [ 1 ] リセット機能", "アプリの初期化", "チュートリアルクリアリセット",
                                      "# [ 2 ] ゲーム設定", "全ステージアンロック", "広告表示/非表示切り替え",
                                      "インステ広告開始ステージ数", "# [ 3 ] ステージ設定", "星評価設定ステージ番号",
                                      "星3評価時間(上限)", "星2評価時間(上限)", "# [ 4 ] ゲーム設定管理", "ロード",
                                      "セーブ", "リセット"}));
    view.open();
    h.frame();
    // Reads the button's rectangle at the time of the click, then runs two frames: one for the
    // press, one for the release.
    auto click = [&](const engine::Button& b) {
        input->set_mouse_position(b.object().get_component<engine::RectTransform>()->screen_rect().center());
        input->click();
        h.frames(2);
    };
    click(*view.row("AllStageUnlock")->toggle);
    EXPECT_TRUE(SettingManager::AllStageUnlock.value());
    // One press of minus takes 1 off, from the default 10 to 9.
    click(*view.row("DebugStar2Time")->minus);
    EXPECT_EQ(SettingManager::DebugStar2Time.value(), 9.0f);

    // Saved behind the panel's back; the load action's notifications bring it on screen.
    SettingManager::DebugStar3Time.set_value(7);
    options->SaveParameters();
    // Neither set_value nor SaveParameters notifies, so the row still shows the old 5 although
    // both memory and file hold 7.
    EXPECT_EQ(view.row("DebugStar3Time")->value->text, "5");
    click(*view.row("LoadParameters")->action);
    EXPECT_EQ(view.row("DebugStar3Time")->value->text, "7");
    // Unlocking, 9 and 7 are all undone here, and the rows must follow through the notifications
    // of the reset.
    click(*view.row("ResetParameters")->action);
    EXPECT_EQ(Current(), kDefaults);
    EXPECT_EQ(view.row("DebugStar2Time")->value->text, "10");
    EXPECT_EQ(view.row("AllStageUnlock")->value->text, "OFF");
}

}  // namespace
