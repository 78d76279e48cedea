#pragma once
// The engine log: information, warning and error lines kept verbatim (rich-text tags
// included), each with an optional context object.
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Object;

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
    LogLevel level = LogLevel::Info;
    std::string message;
    std::string context_name;  // name of the context object, empty when none
    const Object* context = nullptr;  // identity only; may be gone by the time a test reads it
};

class Log {
public:
    using Sink = std::function<void(const LogEntry&)>;
    static void info(std::string_view message, const Object* context = nullptr);
    static void warning(std::string_view message, const Object* context = nullptr);
    static void error(std::string_view message, const Object* context = nullptr);
    static void exception(const std::exception& e, const Object* context = nullptr);
    static void write(LogLevel level, std::string_view message, const Object* context = nullptr);
    // Returns an id for remove_sink. The default sink prints to stderr unless quiet.
    static int add_sink(Sink sink);
    static void remove_sink(int id);
    static void set_console(bool on);
};

// Collects every line written while it lives (for tests).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    const std::vector<LogEntry>& entries() const { return entries_; }
    bool contains(std::string_view text) const;
    bool contains(LogLevel level, std::string_view text) const;
    std::size_t count(LogLevel level) const;
    void clear() { entries_.clear(); }

private:
    std::vector<LogEntry> entries_;
    int id_ = 0;
};

}  // namespace engine
