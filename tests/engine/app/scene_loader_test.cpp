/*
 * Checks how a scene change is spread over frames: a request only marks the target, the old scene
 * is destroyed at a frame's end, and the new one is built at the start of the following frame.
 * Probe components write their lifecycle steps into one shared trace, and the tests compare its
 * order. The fixture begins with scene 0 already running, so the trace holds only what a test
 * itself causes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/scene_loader.hpp"
#include "engine/async/async_system.hpp"
#include "engine/async/task.hpp"
#include "engine/core/log.hpp"
#include "engine/testing/harness.hpp"

using namespace engine;

namespace {

// Shared by the probes, and also written when objects are destroyed, so SetUp clears it before
// each test.
std::vector<std::string> g_trace;

// Writes its lifecycle into the trace, and in its creation step whether any object named
// "old" can still be found.
class Probe : public Component {
public:
    explicit Probe(std::string id) : id_(std::move(id)) {}
    void on_create() override {
        g_trace.push_back(id_ + ".create" + (scene().find("old") ? " (old visible)" : ""));
    }
    void on_start() override { g_trace.push_back(id_ + ".start"); }
    void on_update() override { g_trace.push_back(id_ + ".update"); }
    void on_destroy() override { g_trace.push_back(id_ + ".destroy"); }

private:
    std::string id_;
};

// Asks for a scene from its end-of-frame routine, after the render phase.
class LateRequester : public Component {
public:
    Routine request(int index) {
        // Resumes after the frame's normal updates, which makes the request arrive as late in the
        // frame as a component can send it.
        co_await EndOfFrame{};
        load_scene(index);
    }
};

class SceneLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_trace.clear();
        auto& loader = SceneLoader::get();
        loader.register_scene(0, [](Scene& s) { s.create_object("old").add_component<Probe>("old"); });
        loader.register_scene(1, [](Scene& s) {
            s.create_object("new").add_component<Probe>("new");
            s.create_object("second").add_component<Probe>("second");
        });
        loader.register_scene(2, [](Scene& s) { s.create_object("third").add_component<Probe>("third"); });
        ASSERT_TRUE(loader.build_now(0));
        // Lets the first scene pass its create and start steps; clearing the trace afterwards
        // leaves just update and destroy lines for "old".
        h.frame();
        g_trace.clear();
    }
    testkit::Harness h;
};

}  // namespace

TEST_F(SceneLoaderTest, OldSceneGoesAtTheFrameEndAndTheNewOneIsBuiltBeforeTheNextFrameRuns) {
    // A Ref tests false once its object is destroyed, so it can be held across the change without
    // dangling.
    Ref<SceneObject> old = h.scene().find("old");
    ASSERT_TRUE(load_scene(1));
    h.frame();
    // The old scene still ran its update in the request frame, then went at its end.
    EXPECT_EQ(g_trace, (std::vector<std::string>{"old.update", "old.destroy"}));
    EXPECT_FALSE(old);
    // Between the two frames the scene is empty: the old objects are gone and the new ones are not
    // built yet.
    EXPECT_EQ(h.scene().object_count(), 0u);
    g_trace.clear();
    h.frame();
    // The steps run in phases over the whole scene: both creates, then both starts, then both
    // updates, not object by object.
    EXPECT_EQ(g_trace, (std::vector<std::string>{"new.create", "second.create", "new.start", "second.start",
                                                 "new.update", "second.update"}));
    EXPECT_EQ(SceneLoader::get().active_scene_index(), 1);
    EXPECT_FALSE(SceneLoader::get().load_pending());
}

TEST_F(SceneLoaderTest, UnknownIndexIsRefusedAndTheSceneStays) {
    LogCapture log;
    EXPECT_FALSE(load_scene(7));
    EXPECT_TRUE(log.contains(LogLevel::Error, "No scene is registered with build index 7."));
    // Two frames would be enough for a switch, one to clear and one to build, so a wrongly
    // accepted request would show.
    h.frames(2);
    EXPECT_TRUE(h.scene().find("old"));
    EXPECT_EQ(SceneLoader::get().active_scene_index(), 0);
}

TEST_F(SceneLoaderTest, ALaterRequestBeforeTheSwitchWins) {
    load_scene(1);
    load_scene(2);
    h.frames(2);
    EXPECT_TRUE(h.scene().find("third"));
    EXPECT_FALSE(h.scene().find("new"));
    EXPECT_EQ(SceneLoader::get().active_scene_index(), 2);
}

TEST_F(SceneLoaderTest, ARequestAfterTheRenderPhaseStillClearsTheWholeSceneAndNeverMixesThem) {
    auto& requester = h.object("requester").add_component<LateRequester>();
    requester.start_routine(requester.request(1));
    h.frames(4);
    EXPECT_TRUE(h.scene().find("new"));
    EXPECT_FALSE(h.scene().find("old"));
    EXPECT_FALSE(h.scene().find("requester"));
    // The new scene's creation step never sees the old scene.
    for (const auto& line : g_trace) EXPECT_EQ(line.find("(old visible)"), std::string::npos) << line;
}

TEST_F(SceneLoaderTest, WaitsOfTheOldSceneEndWithACancellation) {
    auto& holder = h.object("holder").add_component<Probe>("holder");
    bool cancelled = false, finished = false;
    // The flags come in as reference parameters and not as captures, so the coroutine does not
    // depend on the lambda object. Both flags outlive the task.
    auto wait = [](CancellationToken ct, bool& c, bool& f) -> Task<> {
        try {
            co_await delay(10, ct);
            f = true;
        } catch (const OperationCancelled&) {
            c = true;
        }
    };
    // The token belongs to a component of the old scene, so destroying that scene cancels the
    // wait. The ten-second delay is not meant to run out within the three frames.
    launch(wait(holder.destroy_token(), cancelled, finished));
    load_scene(1);
    h.frames(3);
    EXPECT_TRUE(cancelled);
    EXPECT_FALSE(finished);
}
