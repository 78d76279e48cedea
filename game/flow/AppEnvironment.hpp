#pragma once

// Build flag: development builds (configured with -DJG_DEVELOPMENT=ON) start the debug
// options panel.
struct AppEnvironment {
#ifdef JG_DEVELOPMENT
    static constexpr bool IsDevelopment = true;
#else
    static constexpr bool IsDevelopment = false;
#endif
};
