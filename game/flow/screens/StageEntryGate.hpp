#pragma once
#include <memory>

#include "engine/async/task.hpp"
#include "game/ads/AdsCycle.hpp"

// What the play and next buttons do before they open a stage: refuse while offline (the
// offline warning shows), then await the interstitial pacing. True when the stage may open.
engine::Task<bool> PassStageEntryGate(std::shared_ptr<AdsCycle> cycle);
