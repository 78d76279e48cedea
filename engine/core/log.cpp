/*
 * Builds each log line once and delivers it to stderr and to registered sinks, with all settings
 * held in one process-wide state. The level helpers and exception() funnel into Log::write, which
 * prints the entry if the console is on and then passes that same entry to the sinks in id order.
 * LogCapture is one such sink: it registers when constructed, gathers entries while it lives and
 * unregisters when destroyed.
 */
#include "engine/core/log.hpp"

#include <cstdio>
#include <cxxabi.h>
#include <map>
#include <memory>
#include <typeinfo>

#include "engine/scene/object.hpp"

namespace engine {

namespace {
struct LogState {
    std::map<int, Log::Sink> sinks;
    int next_id = 1;
    bool console = true;
};
// A function-local static is built on first use, so logging also works from static initialisers in
// other files.
LogState& state() {
    static LogState s;
    return s;
}
const char* level_name(LogLevel l) {
    switch (l) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}
}  // namespace

void Log::write(LogLevel level, std::string_view message, const Object* context) {
    // The context's name is copied while the object is alive; later readers need only the string.
    // A null context gives an empty name.
    LogEntry e{level, std::string(message), context ? context->name() : std::string(), context};
    auto& s = state();
    if (s.console) {
        if (e.context_name.empty())
            std::fprintf(stderr, "[%s] %s\n", level_name(level), e.message.c_str());
        else
            std::fprintf(stderr, "[%s] %s (%s)\n", level_name(level), e.message.c_str(), e.context_name.c_str());
    }
    // Copy: a sink may remove itself.
    const auto sinks = s.sinks;
    // A sink removed by an earlier one during this loop still gets this entry; one added here
    // starts with the next.
    for (const auto& [id, sink] : sinks) sink(e);
}

void Log::info(std::string_view m, const Object* c) { write(LogLevel::Info, m, c); }
void Log::warning(std::string_view m, const Object* c) { write(LogLevel::Warning, m, c); }
void Log::error(std::string_view m, const Object* c) { write(LogLevel::Error, m, c); }

void Log::exception(const std::exception& ex, const Object* context) {
    int status = 0;
    const char* mangled = typeid(ex).name();
    // __cxa_demangle returns a malloc'd buffer, hence std::free as deleter. On failure it returns
    // null and the raw type name is used.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                       std::free);
    std::string kind = status == 0 && demangled ? demangled.get() : mangled;
    error(kind + ": " + ex.what(), context);
}

int Log::add_sink(Sink sink) {
    auto& s = state();
    // Ids count up from 1 and are not reused, so a stale id cannot remove someone else's sink.
    const int id = s.next_id++;
    s.sinks.emplace(id, std::move(sink));
    return id;
}

void Log::remove_sink(int id) { state().sinks.erase(id); }
void Log::set_console(bool on) { state().console = on; }

LogCapture::LogCapture() {
    // The sink holds this, so the object must stay at one address until the destructor removes it.
    id_ = Log::add_sink([this](const LogEntry& e) { entries_.push_back(e); });
}
LogCapture::~LogCapture() { Log::remove_sink(id_); }

bool LogCapture::contains(std::string_view text) const {
    for (const auto& e : entries_)
        if (e.message.find(text) != std::string::npos) return true;
    return false;
}
bool LogCapture::contains(LogLevel level, std::string_view text) const {
    for (const auto& e : entries_)
        if (e.level == level && e.message.find(text) != std::string::npos) return true;
    return false;
}
std::size_t LogCapture::count(LogLevel level) const {
    std::size_t n = 0;
    for (const auto& e : entries_) n += e.level == level;
    return n;
}

}  // namespace engine
