#pragma once
// What the play and next buttons ask before a stage opens: whether the device is online
// (else the offline warning) and the interstitial pacing. Kept in one place so the buttons
// do not depend on how the warning and the ads are built.
#include <cstdint>

#include "engine/async/task.hpp"

struct StageStartGate {
    static bool IsOnline();
    static void ShowWarning();
};

// Interstitial pacing of one button; the press counter is shared by all of them.
class StagePacing {
public:
    explicit StagePacing(std::int32_t cycleInterval) : CycleInterval(cycleInterval) {}
    // Completes once an interstitial, if one is shown, has closed.
    engine::Task<> PlayCyclicInterstitial();

    std::int32_t CycleInterval;
};
