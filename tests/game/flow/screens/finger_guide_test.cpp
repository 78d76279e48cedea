/*
 * Checks the tutorial hand's timing, how it ends and when it stays away, and then the spacing of
 * repeated haptic pulses. Times are counted in frames of a fixed step, 0.05 s for the hand fixture
 * and 0.02 s for the haptics, so changing a step means recounting the frames. SettingManager's
 * state is static and is reset around the hand tests.
 */
#include <gtest/gtest.h>

#include "engine/render/sprite.hpp"
#include "engine/testing/service_doubles.hpp"
#include "engine/storage/save_data.hpp"
#include "engine/testing/temporary_data_folder.hpp"
#include "engine/testing/harness.hpp"
#include "game/flow/GameManager.hpp"
#include "game/flow/SettingManager.hpp"
#include "game/flow/screens/CustomHaptic.hpp"
#include "game/flow/screens/FingerGuide.hpp"

using engine::Color;
using engine::Vector3;

namespace {

// The renderer is added before the guide and starts fully transparent, so any alpha above 0 comes
// from the guide.
class FingerGuideFixture : public ::testing::Test {
protected:
    void SetUp() override {
        SettingManager::ResetToDefaults();
        h.set_dt(0.05f);
        auto& o = h.object("Hand");
        renderer = &o.add_component<engine::SpriteRenderer>();
        renderer->color = Color::clear();
        guide = &o.add_component<FingerGuide>();
    }
    void TearDown() override { SettingManager::ResetToDefaults(); }

    engine::TemporaryDataFolder folder;
    engine::testkit::Harness h;
    engine::SpriteRenderer* renderer = nullptr;
    FingerGuide* guide = nullptr;
};

}  // namespace

TEST_F(FingerGuideFixture, WaitsForAStartPointThenFadesInAndLoopsToTheBoardCentre) {
    // Two seconds, well over the 0.8 s delay, so the delay cannot have started without a point.
    h.frames(40);  // no start point yet: nothing happens
    EXPECT_TRUE(guide->GuideTween.empty());
    guide->SetDefaultFingerPosition({1, 2, 0});
    h.frame();  // the wait sees the point
    h.frames(15);  // 0.75 s of the 0.8 s delay
    EXPECT_TRUE(guide->GuideTween.empty());
    h.frame();
    ASSERT_TRUE(guide->GuideTween.active());
    h.frames(6);  // fade-in of 0.3 s
    EXPECT_FLOAT_EQ(renderer->color.a, 1);
    // Fade-in and movement start together: 6 + 18 frames of 0.05 s are 1.2 s.
    h.frames(18);  // 1.2 s into the movement: at the centre
    const Vector3 p = guide->transform().position();
    EXPECT_NEAR(p.x, 3.2f, 1e-3f);
    EXPECT_NEAR(p.y, 4.5f, 1e-3f);
    EXPECT_NEAR(p.z, -10, 1e-3f);
    h.frames(13);  // rests 0.65 s, then starts again at the start point
    EXPECT_NEAR(guide->transform().position().x, 1, 0.05f);
}

TEST_F(FingerGuideFixture, CompletingTheMovementFadesTheHandOutAndSavesTheFlag) {
    guide->SetDefaultFingerPosition({1, 2, 0});
    // One frame for the wait and 16 for the delay, as traced in the test above.
    h.frames(17);
    h.frame();  // fade-in running
    guide->GuideTween.complete();
    guide->TutorialComplete();
    // Half a second is longer than the 0.3 s fade-in, so one still running would have shown the
    // hand again.
    h.frames(10);
    EXPECT_FLOAT_EQ(renderer->color.a, 0);  // the fade-in was stopped with it
    EXPECT_TRUE(SettingManager::IsTutorialCompleted.value());
    EXPECT_TRUE(engine::SaveData::instance().load<bool>(GameManager::TutorialKey, false));
}

TEST_F(FingerGuideFixture, ADropDuringTheDelayMeansTheHandNeverShows) {
    guide->SetDefaultFingerPosition({1, 2, 0});
    // Only 0.15 s have passed, so the delay is running and no tween exists yet.
    h.frames(3);
    guide->GuideTween.complete();  // still empty: nothing
    guide->TutorialComplete();
    h.frames(40);
    EXPECT_TRUE(guide->GuideTween.empty());
    EXPECT_FLOAT_EQ(renderer->color.a, 0);
}

TEST(FingerGuideSetup, AStoredFlagMeansTheRoutineNeverRuns) {
    SettingManager::ResetToDefaults();
    engine::TemporaryDataFolder folder;
    // The flag has to be stored before the guide is created. The fixture above adds the guide in
    // SetUp, which would be too early.
    engine::SaveData::instance().save(GameManager::TutorialKey, true);
    engine::testkit::Harness h;
    auto& o = h.object("Hand");
    o.add_component<engine::SpriteRenderer>();
    auto& guide = o.add_component<FingerGuide>();
    h.frame();
    guide.SetDefaultFingerPosition({1, 1, 0});
    h.frames(60);
    EXPECT_TRUE(guide.GuideTween.empty());
    SettingManager::ResetToDefaults();
}

// The first pulse comes within the call. Eight frames are 0.16 s, still too soon for the second;
// ten are 0.2 s.
TEST(CustomHaptic, PulsesAreSpacedBy018SecondsOfScaledTime) {
    engine::ServiceDoubles doubles;
    engine::testkit::Harness h(0.02f);
    h.frame();
    CustomHaptic::PlayMultiple(HapticPreset::HeavyImpact, 2);
    ASSERT_EQ(doubles.haptics->pulses().size(), 1u);
    h.frames(8);
    EXPECT_EQ(doubles.haptics->pulses().size(), 1u);
    h.frames(2);  // 0.18 s later, give or take the sums of frame steps
    ASSERT_EQ(doubles.haptics->pulses().size(), 2u);
    const float gap = doubles.haptics->pulses()[1].time - doubles.haptics->pulses()[0].time;
    EXPECT_GE(gap, 0.18f - 1e-4f);
    // The upper bound allows one extra 0.02 s frame, since rounding in the summed steps can delay
    // the pulse by that much.
    EXPECT_LE(gap, 0.2f + 1e-4f);
    EXPECT_EQ(doubles.haptics->pulses()[1].preset, HapticPreset::HeavyImpact);
    // A count of zero gives no pulse, not even the immediate one.
    CustomHaptic::PlayMultiple(HapticPreset::HeavyImpact, 0);
    h.frames(30);
    EXPECT_EQ(doubles.haptics->pulses().size(), 2u);
}
