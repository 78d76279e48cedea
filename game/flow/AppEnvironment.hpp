#pragma once

// Build flag: development builds start the debug options panel. Never set in this game.
struct AppEnvironment {
    static constexpr bool IsDevelopment = false;
};
