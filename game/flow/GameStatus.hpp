#pragma once
#include <cstdint>

// The app-wide state.
enum class GameStatus : std::int32_t {
    Loading = 0,     // start-up, consent and loading step
    Title = 1,       // title screen with the stage gallery
    Initialize = 2,  // a stage is being entered
    InGame = 3,      // a stage is being played
    Result = 4,      // result screen of a completed stage
};
