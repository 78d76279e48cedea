/*
 * Checks the life of a particle burst that starts when its object is shown. The fixture leaves a
 * hidden object with an effect of 16 particles lasting one second; the tests show or hide it, run
 * frames of 1/64 second and read the effect's clock and particles.
 */
#include <gtest/gtest.h>

#include "engine/render/particle_effect.hpp"
#include "engine/testing/harness.hpp"

using namespace engine;

namespace {
class ParticleEffectTest : public ::testing::Test {
protected:
    ParticleEffectTest() {
        h.scene().begin_load();
        obj = &h.object("StageClear");
        obj->transform().set_position({2, 3, 0});
        fx = &obj->add_component_with<ParticleEffect>([](ParticleEffect& e) {
            e.particle_count = 16;
            e.lifetime = 1;
        });
        // Deactivated before end_load, while creation is still held back, so the effect does not
        // come up in an active object and start a burst early.
        obj->set_active(false);
        h.scene().end_load();
    }
    // A step of 1/64 is exact in binary, so 32 frames add up to exactly half a second.
    testkit::Harness h{1.0f / 64};
    SceneObject* obj = nullptr;
    ParticleEffect* fx = nullptr;
};
}  // namespace

TEST_F(ParticleEffectTest, ShowingTheObjectStartsABurstFromItsPositionThatEndsWithTheLifetime) {
    EXPECT_FALSE(fx->is_playing());
    EXPECT_TRUE(fx->particles().empty());
    obj->set_active(true);
    // No frame has run yet: activation itself starts the burst.
    ASSERT_TRUE(fx->is_playing());
    const auto first = fx->particles();
    ASSERT_EQ(first.size(), 16u);
    for (const auto& p : first) EXPECT_TRUE(Vector3::approximately(p.position, {2, 3, 0}));

    h.frames(32);  // half the lifetime
    EXPECT_FLOAT_EQ(fx->time(), 0.5f);
    const auto mid = fx->particles();
    for (std::size_t i = 0; i < mid.size(); ++i) {
        EXPECT_GT((mid[i].position - Vector3{2, 3, 0}).magnitude(), 0.1f);
        EXPECT_LT(mid[i].color.a, first[i].color.a);
        EXPECT_LT(mid[i].size, first[i].size);
    }
    h.frames(32);
    EXPECT_FALSE(fx->is_playing());
    EXPECT_TRUE(fx->particles().empty());
}

// The clock returns to zero on showing, and equal frame counts must give equal positions, so the
// burst cannot depend on fresh random values.
TEST_F(ParticleEffectTest, HidingStopsItAndShowingAgainReplaysTheSameBurst) {
    obj->set_active(true);
    h.frames(10);
    const auto before = fx->particles();
    obj->set_active(false);
    EXPECT_FALSE(fx->is_playing());
    obj->set_active(true);
    EXPECT_FLOAT_EQ(fx->time(), 0.0f);
    h.frames(10);
    const auto again = fx->particles();
    ASSERT_EQ(again.size(), before.size());
    for (std::size_t i = 0; i < again.size(); ++i) EXPECT_TRUE(Vector3::approximately(again[i].position, before[i].position));
}

TEST_F(ParticleEffectTest, ATimeScaleOfZeroHoldsTheBurst) {
    obj->set_active(true);
    h.frames(8);
    h.time().set_time_scale(0);
    h.frames(100);
    EXPECT_TRUE(fx->is_playing());
    // The 8 frames before the stop give 8/64 = 0.125; the 100 frames after it add nothing.
    EXPECT_FLOAT_EQ(fx->time(), 0.125f);
}

TEST_F(ParticleEffectTest, ALoopingEffectStartsANewBurstWhenOneEnds) {
    fx->loop = true;
    obj->set_active(true);
    // 80 frames are 1.25 seconds: one full lifetime, then 0.25 into the next burst.
    h.frames(64 + 16);
    EXPECT_TRUE(fx->is_playing());
    EXPECT_NEAR(fx->time(), 0.25f, 1e-5f);
}
