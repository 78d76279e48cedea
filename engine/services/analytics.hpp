#pragma once
// Analytics: a presence test and events with a name and an optional ordered map of texts.
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// Event values in insertion order; keys are expected to be distinct (a repeated key keeps
// its first place and takes the last value when written out).
using EventParams = std::vector<std::pair<std::string, std::string>>;

// A failed send. Callers of the analytics service expect sends to fail now and then.
class AnalyticsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Analytics {
public:
    virtual ~Analytics() = default;
    // Whether the service's instance exists yet (it may start after the game does).
    virtual bool instance_exists() const = 0;
    // Sends one event. No map (nullopt) is not the same as an empty map. May throw.
    virtual void send_event(std::string_view name, const std::optional<EventParams>& params) = 0;
};

// The desktop service: exists from the start and appends one JSON line per event to a
// file a person can read,
//     {"event":"get_score","params":{"stage":"3","score":"2"},"time":"2025-05-01T09:30:00.250Z"}
// with "params": null for an event without a map and the UTC send time in ISO-8601.
// Without a file given it writes <current data folder>/analytics.jsonl. A line that cannot
// be written is reported as a warning in the engine log and thrown as AnalyticsError.
class DesktopAnalytics final : public Analytics {
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;
    DesktopAnalytics();
    explicit DesktopAnalytics(std::filesystem::path file, Clock clock = {});

    bool instance_exists() const override { return true; }
    void send_event(std::string_view name, const std::optional<EventParams>& params) override;

    // The line written for an event at time `at` (without the newline).
    static std::string event_line(std::string_view name, const std::optional<EventParams>& params,
                                  std::chrono::system_clock::time_point at);

private:
    std::filesystem::path file_;  // empty: follow the current data folder
    Clock clock_;
};

// "2025-05-01T09:30:00.250Z"
std::string iso8601_utc(std::chrono::system_clock::time_point at);

}  // namespace engine
