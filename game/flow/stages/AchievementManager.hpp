#pragma once
// The progress keeper: which stages are completed, their best times and the number of
// completed stages, kept in the save file.
#include <cstdint>
#include <vector>

#include "game/flow/Singleton.hpp"
#include "game/flow/stages/StageSaveData.hpp"

class AchievementManager : public Singleton<AchievementManager> {
public:
    static constexpr const char* CountKey = "_completeLatestStageNumber";
    static constexpr const char* ListKey = "stageSaves";

    // The progress load moves the current stage index and fills stageSaves; whoever
    // subscribes to the index reads stageSaves at once, so this starts before all of them
    // (they keep the default order 0 or above).
    static constexpr int ExecutionOrder = -100;
    int execution_order() const override { return ExecutionOrder; }

    // The progress load.
    void on_start() override;

    // This run's time; the stage's best time when it beats it. Nothing is saved.
    void RecordClearTime(float _newTime);
    // Marks the current stage completed (counting it on its first completion), reports the
    // run's stars and saves the progress in one write.
    void IncrementCompleteStageIndex();

    // Entry k is the record of stage k + 1.
    std::vector<StageSaveData> stageSaves;
    // Clear time of the most recent completed play; 0 until then.
    float currentClearTime = 0;

private:
    void OnAllStageUnlock(bool unlocked);
    // The stored count, kept within 0 .. number of stages.
    std::int32_t ReadStoredCount() const;
    // Completes a list shorter than count + 1 with not-completed records.
    void CompleteRecords();
    int StageAmount() const;

    std::int32_t _completeLatestStageNumber = 0;
};
