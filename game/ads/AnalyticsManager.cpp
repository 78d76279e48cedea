#include "game/ads/AnalyticsManager.hpp"

#include <utility>

#include "engine/core/log.hpp"
#include "engine/services/services.hpp"

void AnalyticsManager::SendStageNumberEvent(int stageNumber) {
    const std::string stage = std::to_string(stageNumber);
    engine::Log::info("Start STAGE " + stage);
    engine::launch(SendEvent("game_start", engine::EventParams{{"stage", stage}}), this);
}

void AnalyticsManager::SendGetScoreEvent(int stageNumber, int score) {
    const std::string stage = std::to_string(stageNumber);
    const std::string stars = std::to_string(score);
    engine::Log::info("Finish STAGE " + stage + ", Score: " + stars);
    engine::launch(SendEvent("get_score", engine::EventParams{{"stage", stage}, {"score", stars}}), this);
}

void AnalyticsManager::SendAdInterstitialEvent() {
    engine::Log::info("インステ広告表示");
    engine::launch(SendEvent("view_ad_inst", std::nullopt), this);
}

engine::Task<> AnalyticsManager::SendEvent(std::string eventName, std::optional<engine::EventParams> eventValues) {
    // Analytics must never disturb the game: every failure ends the send silently.
    try {
        if (!engine::Services::analytics().instance_exists()) {
            // The wait outlives no manager: it ends once this component is gone.
            const engine::Ref<AnalyticsManager> self(this);
            const engine::CancellationToken timeout = timeoutController.timeout(ServiceWaitSeconds);
            // Named first: g++ 12 destroys a lambda with by-value captures twice when it is
            // a temporary inside a co_await expression.
            auto serviceMissing = engine::wait_while(
                [self] { return self && !engine::Services::analytics().instance_exists(); }, timeout);
            co_await serviceMissing;
            if (!self) co_return;
            timeoutController.reset();
        }
        engine::Services::analytics().send_event(eventName, eventValues);
    } catch (...) {
        // Dropped: time-out, a failed send or anything else.
    }
}
