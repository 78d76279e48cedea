#pragma once
// Turns a clear time into one to three stars and the matching medal frame, against the
// stage's two limits (debug overrides included).
#include "game/flow/stages/FrameType.hpp"

class StarRule {
public:
    struct Rating {
        int Stars;
        FrameType Frame;
        bool operator==(const Rating&) const = default;
    };

    // At or past the 2-star limit: 1 star; else at or past the 3-star limit: 2; else 3.
    static Rating Rate(int stageIndex, float clearTime);
};
