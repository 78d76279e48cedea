#pragma once
#include <string_view>

#include "game/GameSettings.hpp"
// The desktop player: prepares the data folder and the font, opens the platform, builds
// the scene and runs the frame loop.
#include <stdexcept>
#include <string>

#include "app/options.hpp"

namespace player {

// A failure to show the player before giving up (exit status 1).
class StartError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline constexpr std::string_view kProductName = GameSettings::ProductName;
inline constexpr int kDefaultFrameRate = 60;

// Runs the player to the end; returns the exit status. Throws StartError.
int run(const Options& options);

}  // namespace player
