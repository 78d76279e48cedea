#pragma once
#include <memory>
#include <optional>

#include "engine/async/task.hpp"
#include "game/ads/AdsCycle.hpp"
#include "game/flow/GameStatus.hpp"

// Marks a button's stage-entry action as under way for as long as it is held. Shared, so that
// a task outliving its button marks nothing that is gone.
class StageEntryRun {
public:
    explicit StageEntryRun(std::shared_ptr<bool> pending) : pending_(std::move(pending)) { *pending_ = true; }
    ~StageEntryRun() {
        if (pending_) *pending_ = false;
    }
    StageEntryRun(StageEntryRun&& other) noexcept : pending_(std::move(other.pending_)) {}
    StageEntryRun(const StageEntryRun&) = delete;
    StageEntryRun& operator=(const StageEntryRun&) = delete;
    StageEntryRun& operator=(StageEntryRun&&) = delete;

private:
    std::shared_ptr<bool> pending_;
};

// A press starts a stage entry only from the button's own screen (`screen`) and only when no
// earlier press of it is still on its way (title fade, interstitial): a second press during
// either would open a stage again or skip one.
std::optional<StageEntryRun> BeginStageEntry(GameStatus screen, const std::shared_ptr<bool>& pending);

// What the play and next buttons do before they open a stage: refuse while offline (the
// offline warning shows), then await the interstitial pacing. True when the stage may open.
engine::Task<bool> PassStageEntryGate(std::shared_ptr<AdsCycle> cycle);
