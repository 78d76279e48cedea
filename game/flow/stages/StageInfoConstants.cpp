#include "game/flow/stages/StageInfoConstants.hpp"

#include <algorithm>
#include <limits>

#include "game/flow/SettingManager.hpp"

namespace {

// Whole seconds of a debug time, cut toward zero; a value too large for an int stays the
// largest int instead of overflowing.
int WholeSeconds(float seconds) {
    constexpr float largest = 2147483520.0f;  // the largest float below 2^31
    return seconds >= largest ? std::numeric_limits<int>::max() : static_cast<int>(seconds);
}

// A stage past the tables (a scene with more stages than the tables) takes the last row.
std::size_t Row(int stageIndex) {
    return static_cast<std::size_t>(std::clamp(stageIndex, 0, StageInfoConstants::StageCount - 1));
}

}  // namespace

int StageInfoConstants::GetStar3Time(int stageIndex) {
    const float debug = SettingManager::DebugStar3Time.value();
    if (SettingManager::SelectedStageNumber.value() == stageIndex + 1 && debug > 0) return WholeSeconds(debug);
    return Star2MinTime[Row(stageIndex)];
}

int StageInfoConstants::GetStar2Time(int stageIndex) {
    const float debug = SettingManager::DebugStar2Time.value();
    if (SettingManager::SelectedStageNumber.value() == stageIndex + 1 && debug > 0) return WholeSeconds(debug);
    return Star1MinTime[Row(stageIndex)];
}
