// The player's command line: any argument list is understood or refused with a message, and
// what is understood, written back as a command line, reads back to the same options.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/options.hpp"
#include "fuzz/fuzz_support.hpp"

namespace {

// Splits the input into arguments at zero bytes, parses them, checks the accepted options, then
// parses their written form again and compares. Same and Written must cover the same fields, or an
// option goes untested or fails the comparison.
bool Same(const player::Options& a, const player::Options& b) {
    return a.data_dir == b.data_dir && a.font == b.font && a.screenshot == b.screenshot && a.offline == b.offline &&
           a.headless == b.headless && a.autoplay == b.autoplay && a.help == b.help && a.frames == b.frames;
}

// Leaves out whatever is unset, so the second parse must arrive at the same defaults, 0 frames
// among them. Each value shares one argument with its name, so spaces in it split nothing.
std::vector<std::string> Written(const player::Options& o) {
    std::vector<std::string> args;
    if (o.help) args.push_back("--help");
    if (o.offline) args.push_back("--offline");
    if (o.headless) args.push_back("--headless");
    if (o.autoplay) args.push_back("--autoplay");
    if (o.data_dir) args.push_back("--data-dir=" + *o.data_dir);
    if (o.font) args.push_back("--font=" + *o.font);
    if (o.screenshot) args.push_back("--screenshot=" + *o.screenshot);
    if (o.frames != 0) args.push_back("--frames=" + std::to_string(o.frames));
    return args;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input in(data, size);
    // Two zero bytes in a row give an empty argument, while one at the very end adds none.
    std::vector<std::string> args;
    while (!in.empty()) args.emplace_back(in.part('\0'));

    const player::ParseResult r = player::parse_command_line(args);
    // A refusal is a valid outcome; the checks below concern accepted options only.
    if (!r.ok()) return 0;
    const player::Options& o = r.options;
    FUZZ_CHECK(o.frames >= 0 && o.frames <= player::kMaxFrames, "frames within range");
    // An absent value passes; one that is present but empty fails.
    FUZZ_CHECK(!o.data_dir || !o.data_dir->empty(), "a data folder is never empty");
    FUZZ_CHECK(!o.font || !o.font->empty(), "a font file is never empty");
    FUZZ_CHECK(!o.screenshot || !o.screenshot->empty(), "a screenshot file is never empty");

    const player::ParseResult again = player::parse_command_line(Written(o));
    FUZZ_CHECK(again.ok(), "options written back are understood");
    FUZZ_CHECK(Same(again.options, o), "options written back read the same");
    return 0;
}
