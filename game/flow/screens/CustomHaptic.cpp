/*
 * Launches a coroutine that pulses and then waits, once per count, the last pulse included; zero
 * or a negative count plays nothing.
 */
#include "game/flow/screens/CustomHaptic.hpp"

#include "engine/async/async_system.hpp"
#include "engine/async/task.hpp"
#include "engine/services/services.hpp"

namespace {
engine::Task<> PulseRoutine(HapticPreset preset, std::int32_t count) {
    for (std::int32_t i = 0; i < count; ++i) {
        engine::Services::haptics().play(preset);
        co_await engine::delay(0.18f);
    }
}
}  // namespace

void CustomHaptic::PlayMultiple(HapticPreset preset, std::int32_t count) { engine::launch(PulseRoutine(preset, count)); }
