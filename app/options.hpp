#pragma once
// The player's command line.
#include <optional>
#include <string>
#include <vector>

namespace player {

inline constexpr const char* kProgram = "jigsaw-gallery";
inline constexpr int kMaxFrames = 1000000;

struct Options {
    std::optional<std::string> data_dir;
    std::optional<std::string> font;
    std::optional<std::string> screenshot;
    // Open the generation screen; `image` is the picture it cuts (file path or address).
    bool generator = false;
    std::optional<std::string> image;
    bool offline = false;
    bool headless = false;
    bool autoplay = false;
    bool debug_panel_open = false;  // development builds only
    bool help = false;
    int frames = 0;  // 0: until the window closes (headless: one frame)
};

struct ParseResult {
    Options options;
    std::string error;  // empty when the line was understood
    bool ok() const { return error.empty(); }
};

// Arguments after the program name. Values follow their option ("--frames 5") or are
// joined to it ("--frames=5").
ParseResult parse_command_line(const std::vector<std::string>& args);
std::string usage();

}  // namespace player
