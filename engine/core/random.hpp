#pragma once
// The one shared random generator of the game (seedable).
#include <cstdint>

#include "engine/core/math.hpp"

namespace engine {

class Random {
public:
    static void seed(std::int32_t value);
    // [min, max) ; returns min when max <= min.
    static std::int32_t range(std::int32_t min, std::int32_t max_exclusive);
    // Inclusive, either bound may be the larger.
    static float range(float a, float b);
    static float value();  // [0, 1]
    static Quaternion rotation();  // uniform unit quaternion

private:
    static std::uint32_t next();
};

}  // namespace engine
