/*
 * Loads the stage progress at start, follows the unlock-all setting and writes the progress back
 * when a stage is finished. A count of completed stages and a list of per-stage records are kept
 * side by side: the count tells how far the player has come, the records hold the completion flag
 * and the best time. A changed count is passed on through
 * SettingManager::LatestCompleteStageNumber. At the end of a run RecordClearTime has to come
 * before IncrementCompleteStageIndex, because the second rates and saves what the first stored.
 */
#include "game/flow/stages/AchievementManager.hpp"

#include <algorithm>
#include <string>

#include "engine/core/log.hpp"
#include "engine/storage/save_data.hpp"
#include "game/ads/AnalyticsManager.hpp"
#include "game/flow/SettingManager.hpp"
#include "game/flow/stages/StageInfoConstants.hpp"
#include "game/flow/stages/StageManager.hpp"
#include "game/flow/stages/StarRule.hpp"

void AchievementManager::on_start() {
    stageSaves.clear();
    _completeLatestStageNumber = ReadStoredCount();
    SettingManager::LatestCompleteStageNumber.set_value(_completeLatestStageNumber);

    const engine::SaveData& save = engine::SaveData::instance();
    if (save.key_exists(ListKey)) {
        if (StageManager* stages = StageManager::Instance()) {
            // The first uncompleted stage, or the last stage once all are completed.
            const int count = _completeLatestStageNumber;
            // With 5 of 40 stages completed the index becomes 5, which is stage 6; with 40 of 40
            // it becomes 39.
            stages->currentStageIndex.set_value(count >= stages->GetStageAmount() ? count - 1 : count);
        }
        if (auto stored = save.try_load<std::vector<StageSaveData>>(ListKey)) {
            stageSaves = std::move(*stored);
        } else {
            engine::Log::warning("<b>AchievementManager</b>: the stored stage list cannot be read; it starts anew",
                                 this);
        }
    } else {
        stageSaves.emplace_back(1, false, StageSaveData::NoClearTime);
    }
    // The list may be empty here after a failed read, or shorter than the stored count calls for.
    CompleteRecords();

    SettingManager::AllStageUnlock.subscribe_distinct([this](bool unlocked) { OnAllStageUnlock(unlocked); })
        .add_to(*this);
}

void AchievementManager::OnAllStageUnlock(bool unlocked) {
    if (unlocked) {
        _completeLatestStageNumber = StageAmount();
        stageSaves.clear();
        // The unlocked list holds exactly one completed record per stage, each with a best time of
        // one second.
        for (int k = 1; k <= _completeLatestStageNumber; ++k) stageSaves.emplace_back(k, true, 1.0f);
    } else {
        _completeLatestStageNumber = ReadStoredCount();
        CompleteRecords();
    }
    SettingManager::LatestCompleteStageNumber.set_value(_completeLatestStageNumber);
}

void AchievementManager::RecordClearTime(float _newTime) {
    // Stored ahead of the checks below, so the run's time is kept even when no record matches the
    // index.
    currentClearTime = _newTime;
    const StageManager* stages = StageManager::Instance();
    if (!stages) return;
    const int index = stages->currentStageIndex.value();
    if (index < 0 || index >= static_cast<int>(stageSaves.size())) return;
    StageSaveData& record = stageSaves[static_cast<std::size_t>(index)];
    // A new record starts at 3600 seconds, so its first shorter time replaces it; a run slower
    // than the best changes nothing.
    if (record.clearTime > currentClearTime) record.clearTime = currentClearTime;
}

void AchievementManager::IncrementCompleteStageIndex() {
    const StageManager* stages = StageManager::Instance();
    if (!stages) return;
    const int index = stages->currentStageIndex.value();
    if (index < 0 || index >= static_cast<int>(stageSaves.size())) {
        engine::Log::warning("<b>AchievementManager</b>: no progress record for stage index " + std::to_string(index),
                             this);
        return;
    }

    // Read before the flag is set: a replay of a completed stage must neither raise the count nor
    // append a record.
    const bool firstCompletion = !stageSaves[static_cast<std::size_t>(index)].isCompleted;
    if (firstCompletion) {
        stageSaves[static_cast<std::size_t>(index)].isCompleted = true;
        ++_completeLatestStageNumber;
        // Numbered from the count: the stage after the last completed one.
        stageSaves.emplace_back(_completeLatestStageNumber + 1, false, StageSaveData::NoClearTime);
        SettingManager::LatestCompleteStageNumber.set_value(_completeLatestStageNumber);
    }

    // Rates this run's time, not the best time in the record.
    const int stars = StarRule::Rate(index, currentClearTime).Stars;
    if (AnalyticsManager* analytics = AnalyticsManager::Instance()) analytics->SendGetScoreEvent(index + 1, stars);

    // The count and the list reach the file in one replacement, so they never disagree.
    auto batch = engine::SaveData::instance().batch();
    // A replay leaves the count as it was, but the list is still written because the best time may
    // have improved.
    if (firstCompletion) batch.save(CountKey, _completeLatestStageNumber);
    batch.save(ListKey, stageSaves).commit();
}

std::int32_t AchievementManager::ReadStoredCount() const {
    const std::int32_t stored = engine::SaveData::instance().load<std::int32_t>(CountKey, 0);
    // With 40 stages a stored 50 gives 40, and -3 gives 0. StageAmount is above 0 even without a
    // stage root, so the bounds stay in the order std::clamp requires.
    return std::clamp(stored, 0, StageAmount());
}

void AchievementManager::CompleteRecords() {
    // One more than the count leaves a record for the next stage to play: a count of 3 with a list
    // of 2 adds records for stages 3 and 4.
    const auto wanted = static_cast<std::size_t>(_completeLatestStageNumber) + 1;
    while (stageSaves.size() < wanted) {
        const auto number = static_cast<std::int32_t>(stageSaves.size()) + 1;
        stageSaves.emplace_back(number, false, StageSaveData::NoClearTime);
    }
}

int AchievementManager::StageAmount() const {
    // Without a stage root the tables' stage count bounds the progress.
    const StageManager* stages = StageManager::Instance();
    const int amount = stages ? stages->GetStageAmount() : 0;
    return amount > 0 ? amount : StageInfoConstants::StageCount;
}
