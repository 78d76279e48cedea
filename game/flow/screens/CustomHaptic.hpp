#pragma once
#include <cstdint>

#include "engine/services/haptics.hpp"

using HapticPreset = engine::HapticPreset;

class CustomHaptic {
public:
    // Plays `preset` `count` times, 0.18 s of scaled time apart; returns at once.
    static void PlayMultiple(HapticPreset preset, std::int32_t count);
};
