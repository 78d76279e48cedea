#pragma once
// Paces the interstitials of the play and next buttons: one press counter shared by every
// pacing object, 1 at every launch and never saved. A press fires when the counter equals
// the interval: the counter goes back to 1, "view_ad_inst" is sent and an interstitial is
// tried (and awaited). Other presses count only once enough stages are cleared.
#include <cstdint>

#include "engine/async/task.hpp"

class AdsCycle {
public:
    explicit AdsCycle(std::int32_t cycleInterval) : CycleInterval(cycleInterval) {}

    // One press; completes when the interstitial it may have tried is over.
    engine::Task<> PlayCyclicInterstitial();

    std::int32_t CycleInterval;  // set once by the constructor

    // The shared counter (tests and the debug panel read it; a fresh run puts it back to 1).
    static std::int32_t PublicCount() { return _publicCount; }
    static void ResetPublicCount() { _publicCount = 1; }

private:
    static inline std::int32_t _publicCount = 1;
};
