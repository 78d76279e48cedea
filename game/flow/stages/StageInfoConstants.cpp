#include "game/flow/stages/StageInfoConstants.hpp"

#include <algorithm>

#include "engine/core/math.hpp"
#include "game/flow/SettingManager.hpp"

namespace {

// A stage past the tables (a scene with more stages than the tables) takes the last row.
std::size_t Row(int stageIndex) {
    return static_cast<std::size_t>(std::clamp(stageIndex, 0, StageInfoConstants::StageCount - 1));
}

}  // namespace

int StageInfoConstants::GetStar3Time(int stageIndex) {
    const float debug = SettingManager::DebugStar3Time.value();
    if (SettingManager::SelectedStageNumber.value() == stageIndex + 1 && debug > 0)
        return engine::truncate_saturated(debug);  // whole seconds, the largest int at most
    return Star2MinTime[Row(stageIndex)];
}

int StageInfoConstants::GetStar2Time(int stageIndex) {
    const float debug = SettingManager::DebugStar2Time.value();
    if (SettingManager::SelectedStageNumber.value() == stageIndex + 1 && debug > 0)
        return engine::truncate_saturated(debug);
    return Star1MinTime[Row(stageIndex)];
}
