/*
 * Turns each analytics event into one line of JSON and appends it to a file. send_event takes the
 * time, settles the path, has event_line build the text, then opens, writes and closes the file
 * within the call. No descriptor is kept between events. Failures to find the folder or write the
 * line are logged as a warning and then thrown as AnalyticsError.
 */
#include "engine/services/analytics.hpp"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "engine/storage/data_folder.hpp"

namespace engine {

std::string iso8601_utc(std::chrono::system_clock::time_point at) {
    using namespace std::chrono;
    const auto ms_total = duration_cast<milliseconds>(at.time_since_epoch()).count();
    // Floor division, so times before 1970 still get a millisecond part in [0, 999].
    auto secs = ms_total / 1000;
    auto ms = ms_total % 1000;
    // One millisecond before 1970 gives secs 0 and ms -1, which becomes secs -1 and ms 999,
    // written as 1969-12-31T23:59:59.999Z.
    if (ms < 0) {
        ms += 1000;
        secs -= 1;
    }
    const std::time_t t = static_cast<std::time_t>(secs);
    std::tm utc{};
    gmtime_r(&t, &utc);
    char date[32];
    std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%S", &utc);
    char out[48];
    std::snprintf(out, sizeof out, "%s.%03dZ", date, static_cast<int>(ms));
    return out;
}

DesktopAnalytics::DesktopAnalytics() = default;

DesktopAnalytics::DesktopAnalytics(std::filesystem::path file, Clock clock)
    : file_(std::move(file)), clock_(std::move(clock)) {}

std::string DesktopAnalytics::event_line(std::string_view name, const std::optional<EventParams>& params,
                                         std::chrono::system_clock::time_point at) {
    nlohmann::ordered_json line;
    line["event"] = std::string(name);
    if (params) {
        nlohmann::ordered_json map = nlohmann::ordered_json::object();
        for (const auto& [key, value] : *params) map[key] = value;
        line["params"] = std::move(map);
    } else {
        line["params"] = nullptr;
    }
    line["time"] = iso8601_utc(at);
    // An indent of -1 keeps the JSON on one line, and line breaks inside texts are escaped. The
    // replace handler substitutes invalid UTF-8, where the default would throw.
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void DesktopAnalytics::send_event(std::string_view name, const std::optional<EventParams>& params) {
    const auto now = clock_ ? clock_() : std::chrono::system_clock::now();
    std::filesystem::path file = file_;
    // The folder is looked up for each event and not stored in file_, so a changed data folder
    // applies from the next send.
    if (file.empty()) {
        try {
            file = data_folder() / kAnalyticsFileName;
        } catch (const StorageError& e) {
            const std::string message =
                "The analytics event \"" + std::string(name) + "\" could not be written: " + e.what();
            Log::warning(message);
            throw AnalyticsError(message);
        }
    }
    const std::string text = event_line(name, params, now) + "\n";

    // One write on an append-only descriptor keeps every line whole, also when two players
    // share the folder.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    int err = 0;
    bool ok = fd >= 0;
    // Saved at once, since later calls may overwrite errno.
    if (!ok) err = errno;
    if (ok) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n != static_cast<ssize_t>(text.size())) {
            // A short write sets no errno, so a full disk is reported as the cause.
            err = n < 0 ? errno : ENOSPC;
            ok = false;
        }
        // A failing close counts as a failed send too, but doesn't replace an earlier write error.
        if (::close(fd) != 0 && ok) {
            err = errno;
            ok = false;
        }
    }
    if (!ok) {
        const std::string message = "The analytics event \"" + std::string(name) + "\" could not be written to \"" +
                                    file.string() + "\": " + std::strerror(err);
        Log::warning(message);
        throw AnalyticsError(message);
    }
}

}  // namespace engine
