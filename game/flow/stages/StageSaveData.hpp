#pragma once
// One stage's progress record, stored as a list in the save file.
#include <cstdint>

#include <nlohmann/json_fwd.hpp>

class StageSaveData {
public:
    // Best time of a stage that has none yet.
    static constexpr float NoClearTime = 3600.0f;

    StageSaveData() = default;
    StageSaveData(std::int32_t _stageNumber, bool _isCompleted, float _clearTime)
        : stageNumber(_stageNumber), isCompleted(_isCompleted), clearTime(_clearTime) {}

    std::int32_t stageNumber = 1;  // 1-based
    bool isCompleted = false;
    float clearTime = NoClearTime;  // seconds, best time

    bool operator==(const StageSaveData&) const = default;
};

// Field names in the file: "stageNumber", "isCompleted", "clearTime".
void to_json(nlohmann::json& j, const StageSaveData& record);
// Throws a json exception for a record that does not hold the three fields with their types.
void from_json(const nlohmann::json& j, StageSaveData& record);
