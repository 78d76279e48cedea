#pragma once
// Small helpers shared by the fuzz targets: carving one input into parts, and a check that
// stops the run with a message libFuzzer keeps next to the crash input.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.hpp"

namespace fuzz {

// A broken property is a finding like a crash: abort so libFuzzer saves the input.
#define FUZZ_CHECK(cond, what)                                                          \
    do {                                                                                \
        if (!(cond)) {                                                                  \
            std::fprintf(stderr, "fuzz check failed: %s (%s:%d)\n", what, __FILE__, __LINE__); \
            std::abort();                                                               \
        }                                                                               \
    } while (0)

// Reads an input front to back; past the end every read gives zeros or empty parts.
class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : text_(reinterpret_cast<const char*>(data), size) {}

    std::uint8_t byte() {
        if (pos_ >= text_.size()) return 0;
        return static_cast<std::uint8_t>(text_[pos_++]);
    }
    bool flag() { return (byte() & 1) != 0; }
    // The text up to the next `separator` (dropped), or the rest.
    std::string_view part(char separator = '\0') {
        if (pos_ >= text_.size()) return {};
        const std::size_t at = text_.find(separator, pos_);
        const std::size_t end = at == std::string_view::npos ? text_.size() : at;
        const std::string_view out = text_.substr(pos_, end - pos_);
        pos_ = at == std::string_view::npos ? text_.size() : at + 1;
        return out;
    }
    std::string_view rest() {
        const std::string_view out = pos_ < text_.size() ? text_.substr(pos_) : std::string_view{};
        pos_ = text_.size();
        return out;
    }
    bool empty() const { return pos_ >= text_.size(); }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

// The engine log goes to stderr by default; thousands of runs a second must not print.
inline void quiet_log() {
    static const bool once = [] {
        engine::Log::set_console(false);
        return true;
    }();
    (void)once;
}

}  // namespace fuzz
