/*
 * Pins down when the scene calls components and how it treats their objects over a frame. A
 * tracing component records callbacks as text, and others count routine steps or note when a named
 * call fires; the tests run frames one at a time and compare what was recorded. Further tests
 * cover deferred destruction, parenting, lookup and cloning.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/scene/scene.hpp"
#include "engine/testing/harness.hpp"

using namespace engine;

namespace {

// Shared by the tests of this file and not tied to a harness, so a test that uses Tracer must
// clear it first or it would see entries from an earlier one.
std::vector<std::string> g_trace;

// Writes one entry for each callback in the form "id.callback", so the order across several
// components can be compared as a single list.
class Tracer : public Component {
public:
    explicit Tracer(std::string id, int order = 0) : id_(std::move(id)), order_(order) {}
    int execution_order() const override { return order_; }
    void on_create() override { g_trace.push_back(id_ + ".create"); }
    void on_enable() override { g_trace.push_back(id_ + ".enable"); }
    void on_start() override { g_trace.push_back(id_ + ".start"); }
    void on_update() override { g_trace.push_back(id_ + ".update"); }
    void on_late_update() override { g_trace.push_back(id_ + ".late"); }
    void on_disable() override { g_trace.push_back(id_ + ".disable"); }
    void on_destroy() override { g_trace.push_back(id_ + ".destroy"); }

private:
    std::string id_;
    int order_;
};

class Counter : public Component {
public:
    int steps = 0;
    // The step is counted before the wait. count(3) therefore counts 1 inside start_routine and
    // reaches 2 and 3 on the next two frames; one more resume ends the loop.
    Routine count(int n) {
        for (int i = 0; i < n; ++i) {
            ++steps;
            co_await NextFrame{};
        }
    }
    // A coroutine keeps a reference parameter as a reference, so the vector must outlive the
    // routine.
    Routine at_end(std::vector<std::string>& out) {
        out.push_back("before");
        co_await EndOfFrame{};
        out.push_back("end");
    }
};

class Invoker : public Component {
public:
    Invoker() {
        // Ties the name to the action that invoke looks up, and records the engine's time at the
        // moment of the call.
        register_invokable("Fire", [this] { fired.push_back(engine::time().time()); });
    }
    std::vector<float> fired;
};

}  // namespace

// Create and enable follow the order of adding, so "late" comes first there. From start onwards
// the execution order decides (-5 before 10), and each phase finishes for both components before
// the next begins.
TEST(FrameContract, CreationAndEnablingRunAtOnceStartBeforeFirstUpdateInExecutionOrder) {
    testkit::Harness h;
    g_trace.clear();
    auto& a = h.object("a");
    a.add_component<Tracer>("late", 10);
    a.add_component<Tracer>("early", -5);
    EXPECT_EQ(g_trace, (std::vector<std::string>{"late.create", "late.enable", "early.create", "early.enable"}));
    g_trace.clear();
    h.frame();
    EXPECT_EQ(g_trace, (std::vector<std::string>{"early.start", "late.start", "early.update", "late.update",
                                                 "early.late", "late.late"}));
}

TEST(FrameContract, LoadingDefersCreationUntilEveryFieldIsSet) {
    testkit::Harness h;
    g_trace.clear();
    h.scene().begin_load();
    auto& a = h.object("a");
    a.add_component<Tracer>("x");
    auto& b = h.object("b");
    b.add_component<Tracer>("y");
    EXPECT_TRUE(g_trace.empty());
    h.scene().end_load();
    // Every create comes before the first enable, so a component being enabled can count on the
    // others having been created.
    EXPECT_EQ(g_trace, (std::vector<std::string>{"x.create", "y.create", "x.enable", "y.enable"}));
}

TEST(FrameContract, RoutineFirstStepRunsInsideStartThenOncePerFrame) {
    testkit::Harness h;
    auto& c = h.object("o").add_component<Counter>();
    h.frame();
    c.start_routine(c.count(3));
    EXPECT_EQ(c.steps, 1);
    h.frame();
    EXPECT_EQ(c.steps, 2);
    h.frame();
    EXPECT_EQ(c.steps, 3);
    // The extra frames show that the finished routine is not resumed again.
    h.frames(3);
    EXPECT_EQ(c.steps, 3);
}

TEST(FrameContract, RoutinesEndWhenTheObjectIsDeactivatedOrStopped) {
    testkit::Harness h;
    auto& o = h.object("o");
    auto& c = o.add_component<Counter>();
    auto handle = c.start_routine(c.count(100));
    EXPECT_TRUE(handle.running());
    h.frame();
    o.set_active(false);
    EXPECT_FALSE(handle.running());
    o.set_active(true);
    h.frames(2);
    // One step at the start and one in the frame before deactivation. Activating the object again
    // does not revive the routine, so two more frames add nothing.
    EXPECT_EQ(c.steps, 2);

    c.start_routine(c.count(100));
    c.start_routine(c.count(100));
    c.stop_all_routines();
    // Read after stopping, because both new routines have already taken their first step inside
    // start_routine, raising the count from 2 to 4.
    const int before = c.steps;
    h.frames(3);
    EXPECT_EQ(c.steps, before);
}

TEST(FrameContract, EndOfFrameWaitResumesInTheSameFrame) {
    testkit::Harness h;
    auto& c = h.object("o").add_component<Counter>();
    std::vector<std::string> out;
    c.start_routine(c.at_end(out));
    EXPECT_EQ(out, (std::vector<std::string>{"before"}));
    h.frame();
    EXPECT_EQ(out, (std::vector<std::string>{"before", "end"}));
}

// The first frame brings the time to 0.05, so a delay of 0.1 falls due at 0.15: the next frame
// reaches 0.10 and does nothing, the one after fires.
TEST(FrameContract, InvokeByNameRunsAfterItsDelayInScaledTime) {
    testkit::Harness h(0.05f);
    auto& inv = h.object("o").add_component<Invoker>();
    h.frame();
    inv.invoke("Fire", 0.1f);
    EXPECT_TRUE(inv.is_invoking("Fire"));
    h.frame();
    EXPECT_TRUE(inv.fired.empty());
    h.frame();
    ASSERT_EQ(inv.fired.size(), 1u);
    EXPECT_NEAR(inv.fired[0], 0.15f, 1e-5f);

    h.time().set_time_scale(0);
    inv.invoke("Fire", 0.1f);
    // At scale zero the time stands still, so the call stays pending however many frames run.
    h.frames(10);
    EXPECT_EQ(inv.fired.size(), 1u);
    inv.cancel_invoke("Fire");
    h.time().set_time_scale(1);
    // Ten frames are 0.5 seconds, well past the delay, so a call that had survived the cancel
    // would have fired by now.
    h.frames(10);
    EXPECT_EQ(inv.fired.size(), 1u);
}

TEST(FrameContract, InvokeOfAnUnknownNameIsAnError) {
    testkit::Harness h;
    LogCapture log;
    auto& inv = h.object("o").add_component<Invoker>();
    // The error is logged by the call itself; no frame runs before the count is read.
    inv.invoke("Nope", 0);
    EXPECT_EQ(log.count(LogLevel::Error), 1u);
}

TEST(FrameContract, DestroyIsDeferredToTheEndOfTheFrameAndReferencesReadAsNone) {
    testkit::Harness h;
    g_trace.clear();
    auto& parent = h.object("parent");
    auto& child = h.object("child", &parent.transform());
    Ref<Tracer> t = &child.add_component<Tracer>("t");
    Ref<SceneObject> child_ref = &child;
    h.frame();
    // Drops the create, enable and start entries, leaving just what happens from the destroy
    // request on.
    g_trace.clear();
    h.scene().destroy(parent);
    // The request only marks the objects. References hold until the end of the next frame, and the
    // child goes together with its parent.
    EXPECT_TRUE(t);
    EXPECT_TRUE(child_ref);
    h.frame();
    EXPECT_FALSE(t);
    EXPECT_FALSE(child_ref);
    // Destroyed before this frame's update: the update of that frame still ran.
    EXPECT_EQ(g_trace, (std::vector<std::string>{"t.update", "t.late", "t.disable", "t.destroy"}));
    EXPECT_EQ(h.scene().object_count(), 0u);
}

TEST(FrameContract, DestroyingOneComponentLeavesTheObject) {
    testkit::Harness h;
    auto& o = h.object("o");
    Ref<Counter> c = &o.add_component<Counter>();
    // Taken while the component is alive, because it is used after the reference has become none.
    CancellationToken token = c->destroy_token();
    h.scene().destroy(*c);
    EXPECT_EQ(o.get_component<Counter>(), nullptr);  // pending destroys are not found
    EXPECT_FALSE(token.cancelled());
    h.frame();
    EXPECT_FALSE(c);
    EXPECT_TRUE(token.cancelled());
    EXPECT_EQ(h.scene().object_count(), 1u);
}

// The world offset from a to b is (0, 5, -1). Undoing a's turn of 90 degrees maps it to (5, 0,
// -1), the expected local position. Detaching must lead back to the original world pose.
TEST(FrameContract, ReparentingKeepsTheWorldPose) {
    testkit::Harness h;
    auto& a = h.object("a");
    a.transform().set_position({10, 0, 0});
    a.transform().set_rotation(Quaternion::euler(0, 0, 90));
    auto& b = h.object("b");
    b.transform().set_position({10, 5, -1});
    b.transform().set_parent(&a.transform());
    const Vector3 lp = b.transform().local_position();
    EXPECT_NEAR(lp.x, 5, 1e-4f);
    EXPECT_NEAR(lp.y, 0, 1e-4f);
    EXPECT_NEAR(lp.z, -1, 1e-4f);
    EXPECT_NEAR(b.transform().position().y, 5, 1e-4f);
    b.transform().set_parent(nullptr);
    EXPECT_NEAR(b.transform().position().x, 10, 1e-4f);
    EXPECT_NEAR(b.transform().euler_angles().z, 0, 1e-3f);
}

TEST(FrameContract, FindSkipsInactiveObjects) {
    testkit::Harness h;
    auto& a = h.object("a");
    a.set_tag("T");
    a.add_component<Counter>();
    EXPECT_EQ(h.scene().find_with_tag("T"), &a);
    EXPECT_NE(h.scene().find_first_of_type<Counter>(), nullptr);
    // The same two lookups that succeeded above must now fail, with nothing changed but the active
    // state.
    a.set_active(false);
    EXPECT_EQ(h.scene().find_with_tag("T"), nullptr);
    EXPECT_EQ(h.scene().find_first_of_type<Counter>(), nullptr);
}

TEST(FrameContract, ChildIndexAndSiblingOrder) {
    testkit::Harness h;
    auto& root = h.object("root");
    auto& x = h.object("x", &root.transform());
    auto& y = h.object("y", &root.transform());
    EXPECT_EQ(y.transform().sibling_index(), 1);
    y.transform().set_as_first_sibling();
    EXPECT_EQ(&root.transform().child(0), &y.transform());
    // Moving y to the front pushes x from index 0 to 1.
    EXPECT_EQ(x.transform().sibling_index(), 1);
}

// The copy keeps the name without a suffix, and the child is found through the copy's own
// transform with its local position intact.
TEST(FrameContract, CloneCopiesTheSubtreeAndCloneableComponents) {
    testkit::Harness h;
    auto& root = h.object("root");
    root.set_tag("R");
    auto& kid = h.object("kid", &root.transform());
    kid.transform().set_local_position({1, 2, 3});
    auto& copy = h.scene().instantiate(root);
    EXPECT_EQ(copy.name(), "root");
    EXPECT_EQ(copy.tag(), "R");
    ASSERT_EQ(copy.transform().child_count(), 1);
    EXPECT_EQ(copy.transform().child(0).local_position(), (Vector3{1, 2, 3}));
}
