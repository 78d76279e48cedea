/*
 * Gives each preset a readable name and writes that name and its number to the log for each
 * desktop pulse.
 */
#include "engine/services/haptics.hpp"

#include "engine/core/log.hpp"

namespace engine {

std::string to_string(HapticPreset preset) {
    switch (preset) {
        case HapticPreset::Selection: return "Selection";
        case HapticPreset::Success: return "Success";
        case HapticPreset::Warning: return "Warning";
        case HapticPreset::Failure: return "Failure";
        case HapticPreset::LightImpact: return "LightImpact";
        case HapticPreset::MediumImpact: return "MediumImpact";
        case HapticPreset::HeavyImpact: return "HeavyImpact";
        case HapticPreset::RigidImpact: return "RigidImpact";
        case HapticPreset::SoftImpact: return "SoftImpact";
    }
    // Each listed preset has returned by now, so only a number cast from outside the list gets
    // here; the enum's fixed underlying type lets it hold one, and 12 gives "HapticPreset(12)".
    return "HapticPreset(" + std::to_string(static_cast<std::int32_t>(preset)) + ")";
}

void DesktopHaptics::play(HapticPreset preset) {
    Log::info("Haptic pulse: " + to_string(preset) + " (" + std::to_string(static_cast<std::int32_t>(preset)) + ")");
}

}  // namespace engine
