/*
 * Turns the argument list into an Options value or a single error text, and builds the help text.
 * parse_command_line goes through the arguments once, splitting off a joined value, fetching a
 * separate one where needed, then storing it under its option. It stops at the first error,
 * leaving the options read so far in the result, so callers have to check ok() before using them.
 * Rules that involve two options are checked after the loop, which makes the order on the command
 * line irrelevant to them.
 */
#include "app/options.hpp"

#include <charconv>
#include <string_view>

namespace player {

namespace {

// Accepts only a complete decimal number from 1 to kMaxFrames and leaves `out` untouched
// otherwise. "12x" fails because parsing stops before the end, "-5" because it is below 1, and
// "1000001" because it is above the limit. A number too large for long long is reported through
// `ec`. The range check comes before the cast, so the value fits an int.
bool parse_frames(std::string_view text, int& out) {
    long long v = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, v);
    if (ec != std::errc{} || ptr != end || text.empty() || text.front() == '+' || v < 1 || v > kMaxFrames) return false;
    out = static_cast<int>(v);
    return true;
}

}  // namespace

ParseResult parse_command_line(const std::vector<std::string>& args) {
    ParseResult r;
    Options& o = r.options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        // An optional keeps "--font=" (joined but empty) apart from "--font" (nothing joined); the
        // first is an error, the second looks at the next argument.
        std::optional<std::string> joined;
        if (name.rfind("--", 0) == 0) {
            // Splits at the first '=' only, so "--font=a=b.ttf" gives the value "a=b.ttf". Names
            // with a single dash are not split.
            if (const auto eq = name.find('='); eq != std::string::npos) {
                joined = name.substr(eq + 1);
                name.resize(eq);
            }
        }
        const bool takes_value = name == "--data-dir" || name == "--frames" || name == "--screenshot" || name == "--font" ||
                                 name == "--image";
        // Runs before the name is known to exist, so "--foo=1" is reported as taking no value
        // rather than as unknown.
        if (joined && !takes_value) {
            r.error = "option " + name + " takes no value";
            return r;
        }
        std::string value;
        if (takes_value) {
            if (joined) {
                value = *joined;
            } else if (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) {
                // Advancing `i` keeps the loop from reading the value again as an argument of its
                // own.
                value = args[++i];
            } else {
                r.error = "option " + name + " needs a value";
                return r;
            }
            if (value.empty()) {
                r.error = "option " + name + " needs a non-empty value";
                return r;
            }
        }
        if (name == "--help" || name == "-h") {
            o.help = true;
        } else if (name == "--offline") {
            o.offline = true;
        } else if (name == "--headless") {
            o.headless = true;
        } else if (name == "--autoplay") {
            o.autoplay = true;
        } else if (name == "--generator") {
            o.generator = true;
        } else if (name == "--image") {
            // A repeated option overwrites the earlier value, so the last one counts.
            o.image = value;
#ifdef JG_DEVELOPMENT
        } else if (name == "--debug-panel-open") {
            // Without JG_DEVELOPMENT this branch does not exist and the name ends up as an unknown
            // option.
            o.debug_panel_open = true;
#endif
        } else if (name == "--data-dir") {
            o.data_dir = value;
        } else if (name == "--font") {
            o.font = value;
        } else if (name == "--screenshot") {
            o.screenshot = value;
        } else if (name == "--frames") {
            if (!parse_frames(value, o.frames)) {
                r.error = "--frames needs a whole number from 1 to " + std::to_string(kMaxFrames) + ", got '" + value + "'";
                return r;
            }
        } else if (name.rfind("-", 0) == 0) {
            r.error = "unknown option '" + name + "'";
            return r;
        } else {
            r.error = "unexpected argument '" + name + "'";
            return r;
        }
    }
    // Help skips the checks on combinations, but not the errors found in the loop: "--help --image
    // a.png" succeeds, while "--help --bogus" fails.
    if (o.help) return r;
    if (o.image && !o.generator) {
        r.error = "--image needs --generator (the picture is cut on the generation screen)";
        return r;
    }
    // A windowed run without --frames has no frame known in advance to be the last. frames is 0
    // only when the option was not given, since parse_frames refuses 0; a headless run then takes
    // one frame.
    if (o.screenshot && !o.headless && o.frames == 0) {
        r.error = "--screenshot needs --headless or --frames N (it writes the last frame)";
        return r;
    }
    return r;
}

std::string usage() {
    // The leading std::string makes each + a string concatenation. Neighbouring literals join by
    // themselves, which lets the #ifdef block sit in the middle; its condition matches the one in
    // the parser, so the help lists the debug option only where it is accepted.
    return std::string("Usage: ") + kProgram +
           " [options]\n"
           "\n"
           "Plays Jigsaw Gallery in a window.\n"
           "\n"
           "Options:\n"
           "  --data-dir DIR     keep preferences and saves in DIR (made when missing); by default\n"
           "                     $XDG_DATA_HOME/Jigsaw Gallery or ~/.local/share/Jigsaw Gallery\n"
           "  --offline          behave as if there were no network\n"
           "  --font FILE        draw text with this font file instead of the installed\n"
           "                     Japanese-capable one\n"
           "  --headless         run without a window or display, drawing in memory, at fixed\n"
           "                     1/60 s steps (one frame unless --frames says otherwise)\n"
           "  --frames N         stop after N frames (1 to " +
           std::to_string(kMaxFrames) +
           ")\n"
           "  --screenshot FILE  write the last frame to FILE as a PNG\n"
           "  --generator        open the generation screen: cut a picture into a new puzzle\n"
           "  --image FILE|URL   the picture the generation screen cuts: a PNG file, or a\n"
           "                     file://, http:// or https:// address (default: a painting)\n"
           "  --autoplay         play a stage by itself through the window's input: agree\n"
           "                     or press PLAY, place every piece, stop on the result screen\n"
           "                     (with --generator: set 4 x 3, generate, shuffle, place every\n"
           "                     piece; or press the first saved puzzle when there is one)\n"
#ifdef JG_DEVELOPMENT
           "  --debug-panel-open open the debug options panel after the first frame, as F1\n"
           "                     does (development builds only)\n"
#endif
           "  -h, --help         show this help and exit\n"
           "\n"
           "Example: " +
           kProgram + " --headless --frames 5 --screenshot out.png\n";
}

}  // namespace player
