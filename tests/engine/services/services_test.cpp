/*
 * Verifies which implementation the service locator hands out: the desktop ones by default, an
 * installed one after a setter call, and the desktop ones again after null or once the doubles are
 * destroyed. The locator's state is shared by the whole process, so the fixture resets it after
 * each test.
 */
#include <gtest/gtest.h>

#include "engine/core/log.hpp"
#include "engine/testing/service_doubles.hpp"
#include "engine/services/services.hpp"
#include "engine/services/social.hpp"
#include "engine/testing/harness.hpp"

using namespace engine;

namespace {

// Casting a pointer gives null on a mismatch instead of throwing, so the result can be used as a
// plain yes or no.
template <class T, class I>
bool is(I& service) {
    return dynamic_cast<T*>(&service) != nullptr;
}

class ServicesTest : public ::testing::Test {
protected:
    // Runs even when an assertion ends a test early, so an installed double cannot leak into the
    // next one.
    void TearDown() override { Services::reset(); }
};

TEST_F(ServicesTest, TheDesktopImplementationsServeUntilOthersAreInstalled) {
    EXPECT_TRUE(is<DesktopHaptics>(Services::haptics()));
    EXPECT_TRUE(is<DesktopAnalytics>(Services::analytics()));
    EXPECT_TRUE(is<DesktopSocialService>(Services::social()));
}

TEST_F(ServicesTest, AnInstalledServiceIsTheOneGameCodeReachesAndNullPutsTheDesktopOneBack) {
    // The test keeps its own shared pointer and can read the pulses that arrive through the
    // locator.
    auto haptics = std::make_shared<RecordingHaptics>();
    Services::set_haptics(haptics);
    Services::haptics().play(HapticPreset::HeavyImpact);
    EXPECT_EQ(haptics->presets(), std::vector<HapticPreset>{HapticPreset::HeavyImpact});
    Services::set_haptics(nullptr);
    EXPECT_TRUE(is<DesktopHaptics>(Services::haptics()));
}

TEST_F(ServicesTest, ServiceDoublesAreInstalledForTheirLifetimeOnly) {
    {
        ServiceDoubles doubles;
        // Addresses are compared, so it must be the very same object and not just one of the same
        // type.
        EXPECT_EQ(&Services::haptics(), doubles.haptics.get());
        EXPECT_EQ(&Services::analytics(), doubles.analytics.get());
        EXPECT_EQ(&Services::social(), doubles.social.get());
    }
    EXPECT_TRUE(is<DesktopHaptics>(Services::haptics()));
    EXPECT_TRUE(is<DesktopAnalytics>(Services::analytics()));
    EXPECT_TRUE(is<DesktopSocialService>(Services::social()));
}

TEST_F(ServicesTest, TheDesktopSocialServiceLogsOneInformationLinePerStart) {
    LogCapture log;
    Services::social().start();
    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_EQ(log.entries()[0].level, LogLevel::Info);
    EXPECT_EQ(log.entries()[0].message, DesktopSocialService::kStartLine);
}

TEST_F(ServicesTest, TheRecordingSocialServiceCountsStartsWithTheirFrame) {
    // The harness outlives the doubles, being declared first, and supplies the frame number for
    // the stamp.
    testkit::Harness h;
    ServiceDoubles doubles;
    h.frames(3);
    Services::social().start();
    EXPECT_EQ(doubles.social->start_count(), 1);
    EXPECT_EQ(doubles.social->starts()[0].frame, 3u);
}

}  // namespace
