#include <gtest/gtest.h>

#include <algorithm>

#include <optional>
#include <string>
#include <vector>

#include "engine/async/async_system.hpp"
#include "engine/async/task.hpp"
#include "engine/core/log.hpp"
#include "engine/testing/harness.hpp"

using namespace engine;

namespace {

// Each line is a label and the frame it was written in, such as "start@1", so one comparison
// covers both order and timing.
struct Trace {
    std::vector<std::string> lines;
    void add(const std::string& s, std::uint64_t frame) { lines.push_back(s + "@" + std::to_string(frame)); }
};

std::uint64_t frame_now() { return Engine::current().time().frame_count(); }

// The trace and the flag are held by reference across the wait, so they must outlive the task.
Task<> until_flag(Trace& t, bool& flag, CancellationToken ct = {}) {
    t.add("start", frame_now());
    co_await wait_until([&] { return flag; }, ct);
    t.add("after", frame_now());
}

Task<int> delayed_value(float s) {
    co_await delay(s);
    co_return 7;
}

Task<> await_child(Trace& t) {
    const int v = co_await delayed_value(0.1f);
    t.add("child " + std::to_string(v), frame_now());
}

Task<> throws_after_frame() {
    co_await next_frame();
    throw std::runtime_error("boom");
}

}  // namespace

TEST(Async, TaskRunsInsideTheCallAndAWaitIsFirstTestedNextFrame) {
    testkit::Harness h;
    h.frame();  // frame 1
    Trace t;
    bool flag = true;  // already holds
    Task<> task = until_flag(t, flag);
    EXPECT_EQ(t.lines, (std::vector<std::string>{"start@1"}));
    h.frame();
    EXPECT_EQ(t.lines, (std::vector<std::string>{"start@1", "after@2"}));
    EXPECT_TRUE(task.done());
}

// A wait armed before the async pass of its own frame (from an update) or during that pass
// (a task resumed there awaiting again) is first tested in the next frame.
class StartsAWaitInUpdate : public Component {
public:
    StartsAWaitInUpdate(Trace& t, bool& flag) : trace_(t), flag_(flag) {}
    std::optional<Task<>> task;

protected:
    void on_update() override {
        if (!task) task.emplace(until_flag(trace_, flag_));
    }

private:
    Trace& trace_;
    bool& flag_;
};

Task<> two_frames(Trace& t) {
    co_await next_frame();
    t.add("first", frame_now());
    co_await next_frame();
    t.add("second", frame_now());
}

TEST(Async, AWaitArmedInsideAFrameIsFirstTestedInTheNextOne) {
    testkit::Harness h;
    Trace t;
    bool flag = true;
    h.object("starter").add_component<StartsAWaitInUpdate>(t, flag);
    h.frame();  // frame 1: the update arms the wait before the async pass runs
    EXPECT_EQ(t.lines, (std::vector<std::string>{"start@1"}));
    h.frame();
    EXPECT_EQ(t.lines, (std::vector<std::string>{"start@1", "after@2"}));

    Trace chain;
    launch(two_frames(chain));
    h.frames(2);
    EXPECT_EQ(chain.lines, (std::vector<std::string>{"first@3", "second@4"}));
}

// Counts live copies of a value captured by a wait's predicate. g++ 12 destroys a by-value
// capture of a lambda written inside the co_await expression once too often, so awaiters
// whose predicate captures by value are built as named variables first.
struct Counted {
    static inline int alive = 0;
    static inline int lowest = 0;
    Counted() { ++alive; }
    Counted(const Counted&) { ++alive; }
    Counted(Counted&&) noexcept { ++alive; }
    Counted& operator=(const Counted&) = default;
    ~Counted() {
        --alive;
        lowest = std::min(lowest, alive);
    }
};

Task<> waits_capturing_a_copy(const bool& flag) {
    Counted held;
    WaitAwaiter wait = wait_until([held, &flag] { return flag; });
    co_await wait;
}

TEST(Async, AValueCapturedByAWaitIsDestroyedOnce) {
    Counted::alive = Counted::lowest = 0;
    {
        testkit::Harness h;
        bool flag = false;
        Task<> task = waits_capturing_a_copy(flag);
        h.frames(2);
        EXPECT_GT(Counted::alive, 0);
        flag = true;
        h.frame();
        EXPECT_TRUE(task.done());
    }
    EXPECT_EQ(Counted::alive, 0);
    EXPECT_EQ(Counted::lowest, 0);
}

TEST(Async, DelaysCountScaledTimeAndStandStillAtTimeScaleZero) {
    testkit::Harness h(0.05f);
    Trace t;
    launch(await_child(t));
    h.frame();
    EXPECT_TRUE(t.lines.empty());
    // Each frame adds 0.05 s: after the first the delay stands at 0.05 and goes on waiting, after
    // the second it reaches 0.1 and the child's 7 arrives in frame 2.
    h.frame();  // 0.1 s have passed in the frames after the wait began
    EXPECT_EQ(t.lines, (std::vector<std::string>{"child 7@2"}));

    h.time().set_time_scale(0);
    launch(await_child(t));
    // At scale 0 these twenty frames add nothing, so after the scale returns to 1 the full two
    // frames are still needed.
    h.frames(20);
    EXPECT_EQ(t.lines.size(), 1u);
    h.time().set_time_scale(1);
    h.frames(2);
    EXPECT_EQ(t.lines.size(), 2u);
}

TEST(Async, CancellationEndsAWaitAtTheNextPassAndIsSilentWhenLaunched) {
    testkit::Harness h;
    LogCapture log;
    CancellationSource cs;
    Trace t;
    bool flag = false;
    Task<> task = until_flag(t, flag, cs.token());
    h.frame();
    cs.cancel();
    EXPECT_FALSE(task.done());  // never inside cancel()
    h.frame();
    EXPECT_TRUE(task.cancelled());
    EXPECT_EQ(t.lines.size(), 1u);
    // The task has already ended by cancellation; launching it now must not report that as an
    // error, unlike the exception in the next test.
    launch(std::move(task));
    EXPECT_EQ(log.count(LogLevel::Error), 0u);
}

TEST(Async, AFailureOfAForgottenTaskIsLoggedAsAnError) {
    testkit::Harness h;
    LogCapture log;
    launch(throws_after_frame());
    h.frames(2);
    EXPECT_TRUE(log.contains(LogLevel::Error, "boom"));
}

TEST(Async, DestroyingTheOwnerCancelsWaitsOnItsToken) {
    testkit::Harness h;
    auto& o = h.object("o");
    // A bare Component is enough here, since only its destroy token is used.
    auto& c = o.add_component<Component>();
    Trace t;
    bool flag = false;
    Task<> task = until_flag(t, flag, c.destroy_token());
    h.scene().destroy(o);
    h.frames(2);
    EXPECT_TRUE(task.cancelled());
}

TEST(Async, ShuttingDownUnwindsPendingTasks) {
    // Declared outside the block because the suspended task refers to both until the harness's
    // shutdown destroys it.
    Trace t;
    bool flag = false;
    {
        testkit::Harness h;
        launch(until_flag(t, flag));
        h.frame();
    }  // LeakSanitizer would report the task's frame if it were left suspended
    // Only the start line exists: shutdown unwinds the task without running the code after its
    // wait.
    EXPECT_EQ(t.lines.size(), 1u);
}

namespace {
// Arms its controller in its update of one chosen frame, before the async phase runs.
struct ArmsInUpdate : Component {
    TimeoutController* controller = nullptr;
    std::uint64_t arm_frame = 0;
    float seconds = 0;
    CancellationToken token;
    void on_update() override {
        if (frame_now() == arm_frame) token = controller->timeout(seconds);
    }
};
}  // namespace

TEST(TimeoutController, ArmedInAFrameCountsOnlyTheFramesAfterIt) {
    testkit::Harness h(0.125f);
    TimeoutController tc;
    auto& arm = h.object("arm").add_component<ArmsInUpdate>();
    arm.controller = &tc;
    arm.arm_frame = 1;
    arm.seconds = 0.25f;
    // The timeout of 0.25 s needs two counted frames of 0.125 s, here frames 2 and 3. Counting the
    // arming frame would fire one frame too early.
    h.frames(2);  // armed in frame 1; frame 2 is the first that counts
    EXPECT_FALSE(arm.token.cancelled());
    h.frame();
    EXPECT_TRUE(arm.token.cancelled());
}

TEST(TimeoutController, ArmResetAndFire) {
    testkit::Harness h(0.125f);  // exact in binary, so sums are exact
    TimeoutController tc;
    CancellationToken a = tc.timeout(0.375f);
    h.frames(2);
    // After two frames 0.25 s of the 0.375 s have passed. Arming again starts the count over;
    // otherwise the next two frames would reach 0.5 s and fire.
    CancellationToken b = tc.timeout(0.375f);  // re-armed while running: same timer and token
    h.frames(2);
    EXPECT_FALSE(a.cancelled());
    h.frame();
    EXPECT_TRUE(a.cancelled());
    EXPECT_TRUE(b.cancelled());
    EXPECT_TRUE(tc.is_timeout());

    CancellationToken c = tc.timeout(0.25f);  // after firing: a fresh token
    EXPECT_FALSE(c.cancelled());
    tc.reset();  // stops without cancelling
    // Five frames make 0.625 s, well past the 0.25 s that was armed, so only the reset can have
    // kept the token quiet.
    h.frames(5);
    EXPECT_FALSE(c.cancelled());
    CancellationToken d = tc.timeout(0.125f);  // not fired: the same token again
    h.frame();
    // Since the reset kept the token, the new timer also cancels c, which was handed out earlier;
    // old holders remain tied to the controller.
    EXPECT_TRUE(c.cancelled());
    EXPECT_TRUE(d.cancelled());
}

TEST(Async, ThreeTenthSecondFramesFinishAThreeTenthsDelay) {
    testkit::Harness h(0.1f);
    Trace t;
    auto run = [&]() -> Task<> {
        co_await delay(0.3f);
        t.add("done", frame_now());
    };
    launch(run());
    h.frames(3);
    EXPECT_EQ(t.lines, (std::vector<std::string>{"done@3"}));
}
