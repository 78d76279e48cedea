#include "game/flow/stages/StarRule.hpp"

#include "game/flow/stages/StageInfoConstants.hpp"

StarRule::Rating StarRule::Rate(int stageIndex, float clearTime) {
    // The 2-star limit is tested first, so inverted debug limits leave no room for 2 stars.
    if (clearTime >= static_cast<float>(StageInfoConstants::GetStar2Time(stageIndex))) return {1, FrameType::Bronze};
    if (clearTime >= static_cast<float>(StageInfoConstants::GetStar3Time(stageIndex))) return {2, FrameType::Silver};
    return {3, FrameType::Gold};
}
