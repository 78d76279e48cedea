#pragma once
// Haptics: play one preset pulse of the device's haptics library.
#include <cstdint>
#include <string>

namespace engine {

// The haptics library's presets; the numbers are part of its interface and are kept.
enum class HapticPreset : std::int32_t {
    Selection = 0,
    Success = 1,
    Warning = 2,
    Failure = 3,
    LightImpact = 4,
    MediumImpact = 5,
    HeavyImpact = 6,
    RigidImpact = 7,
    SoftImpact = 8,
};

// "LightImpact", ...; a value outside the list gives "HapticPreset(<number>)".
std::string to_string(HapticPreset preset);

class Haptics {
public:
    virtual ~Haptics() = default;
    // Plays the preset once and returns at once; how it feels is the device's affair.
    virtual void play(HapticPreset preset) = 0;
};

// The desktop has no motor: each pulse becomes an information line in the engine log,
// "Haptic pulse: LightImpact (4)".
class DesktopHaptics final : public Haptics {
public:
    void play(HapticPreset preset) override;
};

}  // namespace engine
