/*
 * Implements doubles that log what the game asks of the haptics and analytics services, each entry
 * stamped by service_stamp() from the current engine's clock. FakeAnalytics can also refuse sends,
 * by script or because it does not exist yet. ServiceDoubles installs one double per service and
 * resets them all at its end.
 */
#include "engine/testing/service_doubles.hpp"

#include "engine/app/engine.hpp"
#include "engine/services/services.hpp"

namespace engine {

ServiceStamp service_stamp() {
    if (!Engine::has_current()) return {};
    const Time& t = Engine::current().time();
    return {t.time(), t.frame_count()};
}

void RecordingHaptics::play(HapticPreset preset) {
    const ServiceStamp s = service_stamp();
    pulses_.push_back({preset, s.time, s.frame});
}

std::vector<HapticPreset> RecordingHaptics::presets() const {
    std::vector<HapticPreset> out;
    out.reserve(pulses_.size());
    for (const auto& p : pulses_) out.push_back(p.preset);
    return out;
}

void FakeAnalytics::set_exists(bool exists) {
    exists_ = exists;
    // A leftover time would win over the flag in instance_exists().
    exists_from_.reset();
}

void FakeAnalytics::set_exists_from(float time) {
    exists_ = false;
    exists_from_ = time;
}

bool FakeAnalytics::instance_exists() const {
    // Compared anew at each call: with 2.5 set, the service is absent at 2.4 and present at 2.5.
    // Without an engine the time reads 0.
    if (exists_from_) return service_stamp().time >= *exists_from_;
    return exists_;
}

void FakeAnalytics::send_event(std::string_view name, const std::optional<EventParams>& params) {
    // Tested before existence, so the scripted failure is the one reported when both apply. Either
    // way the event is counted as failed and not stored.
    if (throw_on_send_) {
        ++failed_sends_;
        throw AnalyticsError("scripted failure of the analytics send \"" + std::string(name) + "\"");
    }
    if (!instance_exists()) {
        ++failed_sends_;
        throw AnalyticsError("analytics event \"" + std::string(name) + "\" sent before the service exists");
    }
    const ServiceStamp s = service_stamp();
    events_.push_back({std::string(name), params, s.time, s.frame});
}

ServiceDoubles::ServiceDoubles()
    : haptics(std::make_shared<RecordingHaptics>()),
      analytics(std::make_shared<FakeAnalytics>()),
      social(std::make_shared<RecordingSocialService>()),
      debug_panel(std::make_shared<RecordingDebugPanel>()) {
    Services::set_haptics(haptics);
    Services::set_analytics(analytics);
    Services::set_social(social);
    Services::set_debug_panel(debug_panel);
}

// Resets the whole registry, so doubles installed earlier by an outer scope do not return.
ServiceDoubles::~ServiceDoubles() { Services::reset(); }

}  // namespace engine
