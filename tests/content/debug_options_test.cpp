// The debug options acting on the player's own scene: unlocking every stage reaches the
// progress keeper, and the app reset makes the next launch start like a first one.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/storage/data_folder.hpp"
#include "engine/storage/preference_store.hpp"
#include "engine/storage/save_data.hpp"
#include "game/consent/Popup.hpp"
#include "game/flow/AppEnvironment.hpp"
#include "game/flow/DebugOptions.hpp"
#include "game/flow/stages/AchievementManager.hpp"
#include "tests/content/game_scene.hpp"
#include "tests/game/flow/DebugSettings.hpp"

using game_scene_test::GameScene;
using flow_test::Current;
using flow_test::kChanged;
using flow_test::kDefaults;

namespace {

constexpr std::size_t kStages = 40;

TEST(DebugOptionsUnlockAll, ReachesTheProgressKeeperAtOnceAndAgainWithTrueNotifiesNobody) {
    GameScene s(0);
    s.h.frame();
    AchievementManager& progress = s.Find<AchievementManager>();
    int calls = 0;
    SettingManager::AllStageUnlock.subscribe([&](bool) { ++calls; }).add_to(s.game());
    calls = 0;  // the delivery at subscription

    DebugOptions options;
    options.AllStageUnlock(true);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(SettingManager::LatestCompleteStageNumber.value(), static_cast<int>(kStages));
    ASSERT_EQ(progress.stageSaves.size(), kStages);
    for (std::size_t i = 0; i < kStages; ++i)
        EXPECT_EQ(progress.stageSaves[i], (StageSaveData{static_cast<int>(i) + 1, true, 1.0f}));

    // A second run of the keeper's handler would build the list afresh.
    progress.stageSaves[0].clearTime = 2.0f;
    options.AllStageUnlock(true);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(progress.stageSaves[0].clearTime, 2.0f);
}

TEST(DebugOptionsInitialize, TheNextLaunchStartsLikeAFirstOneButWithoutThePrivacyDialog) {
    engine::TemporaryDataFolder data;
    {
        GameScene s(game_scene_test::StoreLaunch(data, true, {}));
        ASSERT_TRUE(s.h.run_until([&] { return s.Is(GameStatus::Title); }, 10));
        AchievementManager& progress = s.Find<AchievementManager>();
        progress.RecordClearTime(3.0f);
        progress.IncrementCompleteStageIndex();
        DebugOptions options;
        flow_test::Assign(options, kChanged);
        options.SaveParameters();
        const std::vector<StageSaveData> saved = progress.stageSaves;
        const int completed = SettingManager::LatestCompleteStageNumber.value();
        // A save cut short by a kill left its next contents beside the file.
        std::ofstream(data / ".save.json.tmp-Ab12Cd") << "{\"_completeLatestStageNumber\": 3}";

        options.Initialize();
        EXPECT_EQ(engine::SaveData::instance().size(), 0u);
        // What is in memory stays until the next launch.
        EXPECT_EQ(progress.stageSaves, saved);
        EXPECT_EQ(SettingManager::LatestCompleteStageNumber.value(), completed);
        EXPECT_EQ(Current(), kChanged);
    }
    // Only the preference file is left in the folder.
    std::vector<std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(data.path())) files.push_back(e.path().filename());
    EXPECT_EQ(files, std::vector<std::string>{std::string(engine::kPreferenceFileName)});

    GameScene s(data);
    s.h.frames(2);
    EXPECT_FALSE(s.Find<PrivacyAgreement::Popup>().canvasGroup->interactable);
    ASSERT_TRUE(s.h.run_until([&] { return s.Is(GameStatus::Initialize) || s.Is(GameStatus::InGame); }, 60));
    EXPECT_EQ(s.Events("game_start"), std::vector<std::string>{"1"});
    EXPECT_EQ(s.StageIndex(), 0);
    EXPECT_EQ(GameScene::ActiveStages(), std::vector<int>{0});
    EXPECT_EQ(s.Find<AchievementManager>().stageSaves,
              (std::vector<StageSaveData>{{1, false, StageSaveData::NoClearTime}}));
    EXPECT_EQ(SettingManager::LatestCompleteStageNumber.value(), 0);
    EXPECT_FALSE(SettingManager::IsTutorialCompleted.value());
    EXPECT_EQ(Current(), kDefaults);
}

TEST(NormalBuild, TheFlowStartsNoDebugPanel) {
    if (AppEnvironment::IsDevelopment) GTEST_SKIP() << "a development build starts it";
    GameScene s(0);
    s.h.frames(3);
    EXPECT_TRUE(s.services.debug_panel->started().empty());
}

}  // namespace
