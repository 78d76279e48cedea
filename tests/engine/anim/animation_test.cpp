/*
 * Plays one short clip on a window with a CanvasGroup and reads back the group's alpha and the
 * transform's scale. The first test lets frames advance the clip, then hides and shows the window
 * to restart it. The second stops game time and sets the clip's time directly.
 */
#include "engine/anim/animation.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "engine/testing/harness.hpp"
#include "engine/ui/canvas.hpp"

using namespace engine;

namespace {
// Only the starting pose is set; the tests rely on the clip ending at scale 1 and alpha 1.
std::shared_ptr<AnimationClip> pop_in() {
    auto c = std::make_shared<AnimationClip>();
    c->length = 0.5f;
    c->scale_from = {0.5f, 0.5f, 1};
    c->alpha_from = 0;
    c->ease = Ease::Linear;
    return c;
}
}  // namespace

TEST(Animation, AClipMovesScaleAndAlphaOverItsLengthAndShowingPlaysItAfresh) {
    testkit::Harness h(0.125f);
    auto& window = h.object("Window");
    CanvasGroup& group = window.add_component<CanvasGroup>();
    Animation& anim = window.add_component_with<Animation>([](Animation& a) { a.clip = pop_in(); });
    EXPECT_TRUE(anim.is_playing());
    EXPECT_FLOAT_EQ(group.alpha, 0);
    h.frames(2);  // 0.25 s: half way
    EXPECT_FLOAT_EQ(group.alpha, 0.5f);
    EXPECT_FLOAT_EQ(window.transform().local_scale().x, 0.75f);
    // Six frames make 0.75 s, past the 0.5 s length, so the pose must hold at its end.
    h.frames(4);
    EXPECT_FALSE(anim.is_playing());
    EXPECT_FLOAT_EQ(group.alpha, 1);
    EXPECT_FLOAT_EQ(window.transform().local_scale().x, 1);

    window.set_active(false);
    window.set_active(true);
    // No frame runs after showing, so the starting pose must be applied on activation itself.
    EXPECT_TRUE(anim.is_playing());
    EXPECT_FLOAT_EQ(anim.state_time(), 0);
    EXPECT_FLOAT_EQ(group.alpha, 0);
}

TEST(Animation, SettingTheStateTimeShowsThatPoseEvenWhileTheGameIsPaused) {
    testkit::Harness h;
    auto& window = h.object("Window");
    CanvasGroup& group = window.add_component<CanvasGroup>();
    Animation& anim = window.add_component_with<Animation>([](Animation& a) { a.clip = pop_in(); });
    h.time().set_time_scale(0);
    h.frames(10);
    EXPECT_FLOAT_EQ(group.alpha, 0) << "paused: the clip does not advance";
    // One second lies beyond the clip's length and gives the end pose, with no frame needed to
    // apply it.
    anim.set_state_time(1);
    EXPECT_FLOAT_EQ(group.alpha, 1);
    EXPECT_FLOAT_EQ(window.transform().local_scale().y, 1);
}
