#pragma once
// One launch of the game's progress part on the current data folder, as the player has it:
// both stores opened afresh from their files, a stage root with `stages` children, the stage
// selector, the analytics manager and the progress keeper, whose first frame loads the
// progress. Used where a whole scene would only slow things down (fuzzing, the kill test).
#include <functional>
#include <string>

#include "engine/testing/service_doubles.hpp"
#include "engine/storage/data_folder.hpp"
#include "engine/storage/preference_store.hpp"
#include "engine/storage/save_data.hpp"
#include "engine/testing/harness.hpp"
#include "game/ads/AnalyticsManager.hpp"
#include "game/flow/SettingManager.hpp"
#include "game/flow/stages/AchievementManager.hpp"
#include "game/flow/stages/StageManager.hpp"

namespace reliability {

struct ProgressLaunch {
    struct Settings {
        Settings() { SettingManager::ResetToDefaults(); }
        ~Settings() { SettingManager::ResetToDefaults(); }
    };

    // `before` adds more objects to the scene while it loads.
    explicit ProgressLaunch(int stages, const std::function<void(ProgressLaunch&)>& before = {}) {
        // A new process reads both files afresh.
        engine::SaveData::instance().open(engine::data_folder() / engine::kSaveDataFileName);
        engine::PreferenceStore::instance().open(engine::data_folder() / engine::kPreferenceFileName);
        h.scene().begin_load();
        auto& root = h.object("Stages");
        for (int i = 0; i < stages; ++i) h.object("Stage" + std::to_string(i + 1), &root.transform());
        auto& managers = h.object("Managers");
        stageManager = &managers.add_component<StageManager>();
        stageManager->stageTransform = &root.transform();
        managers.add_component<AnalyticsManager>();
        if (before) before(*this);
        achievements = &h.object("Progress").add_component<AchievementManager>();
        h.scene().end_load();
        h.frame();
    }

    // What the play controller does when the puzzle is assembled.
    void Complete(float seconds) {
        achievements->RecordClearTime(seconds);
        achievements->IncrementCompleteStageIndex();
    }
    int Index() const { return stageManager->currentStageIndex.value(); }

    Settings settings;  // made first, gone last
    engine::ServiceDoubles services;
    engine::testkit::Harness h{1.0f / 64.0f};
    StageManager* stageManager = nullptr;
    AchievementManager* achievements = nullptr;
};

}  // namespace reliability
