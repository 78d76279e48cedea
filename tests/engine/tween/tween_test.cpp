/*
 * Runs tweens on scene objects under a harness that steps time by a fixed amount per frame, so
 * each expected value follows from a count of frames. Easing curves, delays, loops, completion and
 * awaiting are covered, as is a target or engine that goes away before its tween ends. Tweens
 * advance inside frame(), except where complete() or the harness's destruction ends them at once.
 */
#include <gtest/gtest.h>

#include "engine/async/async_system.hpp"
#include "engine/async/task.hpp"
#include "engine/core/easing.hpp"
#include "engine/render/sprite.hpp"
#include "engine/testing/harness.hpp"
#include "engine/tween/tween.hpp"

using namespace engine;

TEST(Easing, CurvesRunFromZeroToOne) {
    // Eases are walked by number, which relies on InOutBounce being the last enumerator and on the
    // values having no gaps; an ease added after it would go unchecked.
    for (int e = 0; e <= static_cast<int>(Ease::InOutBounce); ++e) {
        EXPECT_FLOAT_EQ(evaluate_ease(static_cast<Ease>(e), 0), 0) << e;
        EXPECT_FLOAT_EQ(evaluate_ease(static_cast<Ease>(e), 1), 1) << e;
    }
    EXPECT_NEAR(evaluate_ease(Ease::OutQuad, 0.5f), 0.75f, 1e-6f);
    EXPECT_NEAR(evaluate_ease(Ease::InOutSine, 0.5f), 0.5f, 1e-6f);
    EXPECT_NEAR(evaluate_ease(Ease::InCubic, 0.5f), 0.125f, 1e-6f);
    EXPECT_GT(evaluate_ease(Ease::OutElastic, 0.1f), 1.0f);  // overshoots
}

TEST(Tween, EndsExactlyOnItsValueAfterItsDurationAndRunsItsCompletion) {
    testkit::Harness h(0.1f);
    auto& o = h.object("o");
    int done = 0;
    tweens::move(o.transform(), {10, 0, 0}, 0.5f).set_ease(Ease::Linear).on_complete([&] { ++done; });
    h.frame();
    EXPECT_NEAR(o.transform().position().x, 2, 1e-4f);
    // Frames 2 to 4 reach 0.4 s, so the callback must not have run yet; the fifth completes the
    // 0.5 s.
    h.frames(3);
    EXPECT_EQ(done, 0);
    h.frame();
    EXPECT_FLOAT_EQ(o.transform().position().x, 10);
    EXPECT_EQ(done, 1);
    h.frames(3);
    EXPECT_EQ(done, 1);
}

TEST(Tween, RestartCyclesWithEndDelayAndCompletingAnEndlessTween) {
    testkit::Harness h(0.25f);
    auto& o = h.object("o");
    int done = 0;
    TweenHandle t = tweens::move_from(o.transform(), {0, 0, 0}, {4, 0, 0}, 1.0f)
                        .set_ease(Ease::Linear)
                        .set_loops(-1, LoopType::Restart)
                        .set_end_delay(0.5f)
                        .on_complete([&] { ++done; });
    // One cycle is 1 s of motion plus 0.5 s of rest, six frames of 0.25 s; the seventh frame is a
    // quarter of the way into the next, 4 * 0.25 = 1.
    h.frames(4);
    EXPECT_FLOAT_EQ(o.transform().position().x, 4);
    h.frames(2);  // resting at the end for the end delay
    EXPECT_FLOAT_EQ(o.transform().position().x, 0);  // next cycle began at the start
    h.frame();
    EXPECT_FLOAT_EQ(o.transform().position().x, 1);
    t.complete();
    EXPECT_FLOAT_EQ(o.transform().position().x, 4);
    EXPECT_EQ(done, 1);
    t.complete();  // ended: nothing
    TweenHandle empty;
    empty.complete();
    EXPECT_EQ(done, 1);
}

TEST(Tween, StartsFromTheCurrentValueWhenItStartsAndFreezesAtTimeScaleZero) {
    testkit::Harness h(0.1f);
    auto& o = h.object("o");
    tweens::move(o.transform(), {1, 0, 0}, 0.2f).set_ease(Ease::Linear).set_delay(0.1f);
    o.transform().set_position({-1, 0, 0});  // moved before the tween starts
    // The first frame uses up the delay and the second covers half of the 0.2 s, so a start of -1
    // gives 0, where a start of 0 would give 0.5.
    h.frame();
    h.frame();
    EXPECT_NEAR(o.transform().position().x, 0, 1e-4f);
    h.time().set_time_scale(0);
    h.frames(5);
    EXPECT_NEAR(o.transform().position().x, 0, 1e-4f);
}

TEST(Tween, AwaitingResumesInTheFrameTheTweenEnds) {
    testkit::Harness h(0.1f);
    auto& o = h.object("o");
    std::uint64_t resumed = 0;
    // The closure is kept in a variable because the coroutine reads its captures through the
    // closure object, which has to live until the last resume.
    auto run = [&]() -> Task<> {
        co_await tweens::scale(o.transform(), 2.0f, 0.3f);
        resumed = Engine::current().time().frame_count();
    };
    launch(run());
    h.frames(3);
    EXPECT_EQ(resumed, 3u);
}

namespace {
Task<> two_scales(Transform& t, int& finished) {
    co_await tweens::scale(t, 2.0f, 1.0f);
    co_await tweens::scale(t, 1.0f, 1.0f);
    ++finished;
}
}  // namespace

// Ending the tweens at shutdown resumes their waiters; a waiter that starts another tween
// must see that one end too, or its frame is never resumed nor freed.
TEST(Tween, ShuttingDownAlsoEndsTheTweensItsResumedWaitersStart) {
    // Declared outside the block because the coroutine still writes to it while the harness is
    // being destroyed.
    int finished = 0;
    {
        testkit::Harness h(0.1f);
        auto& o = h.object("o");
        launch(two_scales(o.transform(), finished));
        h.frame();
    }
    EXPECT_EQ(finished, 1);
}

TEST(Tween, ADestroyedTargetEndsItsTweenSilently) {
    testkit::Harness h(0.1f);
    auto& o = h.object("o");
    auto& r = o.add_component<SpriteRenderer>();
    int done = 0;
    tweens::color(r, Color::clear(), 1.0f).on_complete([&] { ++done; });
    h.scene().destroy(o);
    // Twenty frames are 2 s, twice the tween's duration, so a completion still due would have run
    // by now.
    h.frames(20);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(TweenSystem::get().running(), 0u);
}
