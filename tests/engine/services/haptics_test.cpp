/*
 * Checks the numbers and names of the haptic presets, the log line written by the desktop service,
 * and the stamps kept by the recording one. Each preset in the table is played once under a log
 * capture. The recorder is tested with a running harness, whose scaled time and frame number it
 * copies, and without any.
 */
#include <gtest/gtest.h>

#include "engine/core/log.hpp"
#include "engine/testing/service_doubles.hpp"
#include "engine/services/haptics.hpp"
#include "engine/testing/harness.hpp"

using namespace engine;

namespace {

struct PresetCase {
    HapticPreset preset;
    std::int32_t value;
    const char* name;
};

class HapticPresetNames : public ::testing::TestWithParam<PresetCase> {};

// The numbers are the haptics library's; the desktop log shows both.
TEST_P(HapticPresetNames, KeepTheLibraryNumberAndShowItInTheDesktopLogLine) {
    const auto& c = GetParam();
    EXPECT_EQ(static_cast<std::int32_t>(c.preset), c.value);
    EXPECT_EQ(to_string(c.preset), c.name);
    LogCapture log;
    DesktopHaptics().play(c.preset);
    // The capture starts just before the call, so exactly one line per pulse is required.
    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_EQ(log.entries()[0].level, LogLevel::Info);
    EXPECT_EQ(log.entries()[0].message, "Haptic pulse: " + std::string(c.name) + " (" + std::to_string(c.value) + ")");
}

// The last case has no enumerator. It must still get a readable name, so its line ends in
// "HapticPreset(12) (12)". The numbers also name the tests and must therefore differ.
INSTANTIATE_TEST_SUITE_P(
    Presets, HapticPresetNames,
    ::testing::Values(PresetCase{HapticPreset::Selection, 0, "Selection"}, PresetCase{HapticPreset::Success, 1, "Success"},
                      PresetCase{HapticPreset::Warning, 2, "Warning"}, PresetCase{HapticPreset::Failure, 3, "Failure"},
                      PresetCase{HapticPreset::LightImpact, 4, "LightImpact"},
                      PresetCase{HapticPreset::MediumImpact, 5, "MediumImpact"},
                      PresetCase{HapticPreset::HeavyImpact, 6, "HeavyImpact"},
                      PresetCase{HapticPreset::RigidImpact, 7, "RigidImpact"},
                      PresetCase{HapticPreset::SoftImpact, 8, "SoftImpact"},
                      PresetCase{static_cast<HapticPreset>(12), 12, "HapticPreset(12)"}),
    [](const auto& info) { return std::to_string(info.param.value); });

TEST(RecordingHapticsTest, StampsEachPulseWithScaledTimeAndFrame) {
    testkit::Harness h(0.25f);
    RecordingHaptics haptics;
    haptics.play(HapticPreset::LightImpact);
    h.frames(2);
    // Two frames of 0.25 give 0.5, and one at half speed adds 0.125, hence 0.625. The frame number
    // ignores the scale and reaches 3.
    h.time().set_time_scale(0.5f);
    h.frame();
    haptics.play(HapticPreset::HeavyImpact);
    ASSERT_EQ(haptics.pulses().size(), 2u);
    EXPECT_EQ(haptics.pulses()[0].preset, HapticPreset::LightImpact);
    EXPECT_EQ(haptics.pulses()[0].frame, 0u);
    EXPECT_FLOAT_EQ(haptics.pulses()[0].time, 0.0f);
    EXPECT_EQ(haptics.pulses()[1].preset, HapticPreset::HeavyImpact);
    EXPECT_EQ(haptics.pulses()[1].frame, 3u);
    EXPECT_FLOAT_EQ(haptics.pulses()[1].time, 0.625f);
    EXPECT_EQ(haptics.presets(), (std::vector<HapticPreset>{HapticPreset::LightImpact, HapticPreset::HeavyImpact}));
}

// No harness exists here, so there is no clock to read and the frame stamp falls back to 0.
TEST(RecordingHapticsTest, WorksWithoutAnEngine) {
    RecordingHaptics haptics;
    haptics.play(HapticPreset::Success);
    ASSERT_EQ(haptics.pulses().size(), 1u);
    EXPECT_EQ(haptics.pulses()[0].frame, 0u);
}

}  // namespace
