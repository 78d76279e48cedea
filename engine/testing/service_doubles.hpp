#pragma once
// Test doubles of the outside services. Each records what the game asked of it with the
// scaled game time and the frame number of the current engine (0 and 0 without one).
#include <cstdint>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "engine/services/analytics.hpp"
#include "engine/services/debug_panel.hpp"
#include "engine/services/haptics.hpp"
#include "engine/services/social.hpp"

namespace engine {

struct ServiceStamp {
    float time = 0;              // scaled game time
    std::uint64_t frame = 0;     // frame count of the engine
};
// The stamp of "now" for the doubles.
ServiceStamp service_stamp();

class RecordingHaptics final : public Haptics {
public:
    struct Pulse {
        HapticPreset preset;
        float time;
        std::uint64_t frame;
    };
    void play(HapticPreset preset) override;
    const std::vector<Pulse>& pulses() const { return pulses_; }
    std::vector<HapticPreset> presets() const;
    void clear() { pulses_.clear(); }

private:
    std::vector<Pulse> pulses_;
};

// An analytics service whose presence and failures a test scripts.
class FakeAnalytics final : public Analytics {
public:
    struct Event {
        std::string name;
        std::optional<EventParams> params;
        float time;
        std::uint64_t frame;
    };

    // Present at once (true) or not at all (false); drops a time set by set_exists_from.
    void set_exists(bool exists);
    // Present from the first frame whose scaled game time is at least `time`.
    void set_exists_from(float time);
    // While on, every send throws AnalyticsError (and is counted, not recorded).
    void set_throw_on_send(bool on) { throw_on_send_ = on; }

    bool instance_exists() const override;
    // Records the event. A send while the instance does not exist is a fault of the caller
    // and throws, like a real service that was never started.
    void send_event(std::string_view name, const std::optional<EventParams>& params) override;

    const std::vector<Event>& events() const { return events_; }
    int failed_sends() const { return failed_sends_; }
    void clear() {
        events_.clear();
        failed_sends_ = 0;
    }

private:
    bool exists_ = true;
    std::optional<float> exists_from_;
    bool throw_on_send_ = false;
    std::vector<Event> events_;
    int failed_sends_ = 0;
};

class RecordingSocialService final : public SocialService {
public:
    void start() override { starts_.push_back(service_stamp()); }
    int start_count() const { return static_cast<int>(starts_.size()); }
    const std::vector<ServiceStamp>& starts() const { return starts_; }

private:
    std::vector<ServiceStamp> starts_;
};

// Keeps every container the game starts a panel with, and shows nothing.
class RecordingDebugPanel final : public DebugPanel {
public:
    void start(std::shared_ptr<DebugOptionContainer> options) override { started_.push_back(std::move(options)); }
    const std::vector<std::shared_ptr<DebugOptionContainer>>& started() const { return started_; }

private:
    std::vector<std::shared_ptr<DebugOptionContainer>> started_;
};

// Installs a fresh double of every service for its lifetime and puts the desktop
// implementations back afterwards. A game test makes one beside its harness.
struct ServiceDoubles {
    ServiceDoubles();
    ~ServiceDoubles();
    ServiceDoubles(const ServiceDoubles&) = delete;
    ServiceDoubles& operator=(const ServiceDoubles&) = delete;

    std::shared_ptr<RecordingHaptics> haptics;
    std::shared_ptr<FakeAnalytics> analytics;
    std::shared_ptr<RecordingSocialService> social;
    std::shared_ptr<RecordingDebugPanel> debug_panel;
};

}  // namespace engine
