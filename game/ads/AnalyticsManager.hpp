#pragma once
// The one place that reports to the analytics service. Every event is logged at once and
// sent fire-and-forget; a send waits at most 1 s of game time for the service to exist and
// is dropped silently after that or on any failure.
#include <optional>
#include <string>

#include "engine/async/async_system.hpp"
#include "engine/async/task.hpp"
#include "engine/services/analytics.hpp"
#include "game/flow/Singleton.hpp"

class AnalyticsManager : public Singleton<AnalyticsManager> {
public:
    static constexpr float ServiceWaitSeconds = 1.0f;

    AnalyticsManager() = default;

    // "game_start" {"stage"}; stageNumber is the 1-based stage.
    void SendStageNumberEvent(int stageNumber);
    // "get_score" {"stage", "score"}; score is the stars of the run (1 to 3).
    void SendGetScoreEvent(int stageNumber, int score);
    // "view_ad_inst" with no value map at all.
    void SendAdInterstitialEvent();

private:
    engine::Task<> SendEvent(std::string eventName, std::optional<engine::EventParams> eventValues);

    // Shared by every waiting send: a new wait restarts the one timer.
    engine::TimeoutController timeoutController;
};
