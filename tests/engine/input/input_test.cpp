#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/input.hpp"
#include "engine/testing/scripted_input.hpp"
#include "engine/scene/scene.hpp"
#include "engine/testing/harness.hpp"

using namespace engine;

namespace {

// Members initialise in declaration order, and each line here needs the one above: the harness is
// up before input() is called, and the scripted source is installed on that input. Reordering them
// would break the fixture.
class InputTest : public ::testing::Test {
protected:
    testkit::Harness h;
    Input& in = input();
    ScriptedInput& script = in.use_source<ScriptedInput>();
};

// Packs the down, held and up flags of one button into three characters, so a single comparison
// checks all of them: "DH-" is the frame of the press, "-H-" a later held frame, "--U" the frame
// of the release.
std::string edges(const Input& in, int b) {
    return std::string(in.mouse_button_down(b) ? "D" : "-") + (in.mouse_button(b) ? "H" : "-") +
           (in.mouse_button_up(b) ? "U" : "-");
}

std::string pointer(const Input& in) {
    return std::string(in.pointer_down() ? "D" : "-") + (in.pointer_held() ? "H" : "-") + (in.pointer_up() ? "U" : "-");
}

// Records what a component sees of the pointer in its own update.
class PointerProbe : public Component {
public:
    std::vector<std::string> seen;
    void on_update() override { seen.push_back(pointer(input())); }
};

}  // namespace

TEST_F(InputTest, ButtonEdgesFollowTheHeldLevelFrameByFrame) {
    // Each row is the level set before a frame and the edges expected after it. The last two rows
    // hold the button for a single frame, so "DH-" is followed directly by "--U" with no "-H-"
    // between.
    const std::vector<std::pair<bool, std::string>> frames = {
        {false, "---"}, {true, "DH-"}, {true, "-H-"}, {false, "--U"}, {false, "---"}, {true, "DH-"}, {false, "--U"},
    };
    for (int b = 0; b < Input::kButtons; ++b) {
        for (std::size_t i = 0; i < frames.size(); ++i) {
            script.set_mouse_button(b, frames[i].first);
            h.frame();
            EXPECT_EQ(edges(in, b), frames[i].second) << "button " << b << " frame " << i;
            // The other buttons must stay quiet. The table ends on a release, but the next
            // button's first row steps a frame in which that "U" expires, so the previous button
            // reads "---" here too.
            for (int other = 0; other < Input::kButtons; ++other) {
                if (other == b) continue;
                EXPECT_EQ(edges(in, other), "---");
            }
        }
    }
}

TEST_F(InputTest, ButtonsOutsideTheThreeReadAsUp) {
    // Button 0 is really held, so an index that was clamped or wrapped onto it would show "DH-"
    // instead of "---". The values -1 and 3 sit just outside the valid range 0 to 2.
    script.press(0);
    h.frame();
    for (int b : {-1, 3, 99}) EXPECT_EQ(edges(in, b), "---");
}

TEST_F(InputTest, AClickIsDownInOneFrameAndUpInTheNext) {
    script.set_mouse_position({10, 20});
    // One call queues both the press and the release, yet they surface in separate frames. If both
    // were applied in one poll, the level would end where it began and the click would be lost.
    script.click();
    h.frame();
    EXPECT_EQ(edges(in, 0), "DH-");
    EXPECT_EQ(in.mouse_position(), (Vector2{10, 20}));
    h.frame();
    EXPECT_EQ(edges(in, 0), "--U");
    h.frame();
    EXPECT_EQ(edges(in, 0), "---");
}

TEST_F(InputTest, ComponentsSeeThisFramesEdgesInTheirUpdate) {
    auto& probe = h.object("probe").add_component<PointerProbe>();
    // No finger is down, so the probe's pointer follows the mouse button. The expected list holds
    // only if input is polled before components update; polled afterwards, the first entry would
    // be "---".
    script.press();
    h.frame();
    script.release();
    h.frame();
    EXPECT_EQ(probe.seen, (std::vector<std::string>{"DH-", "--U"}));
}

TEST_F(InputTest, ATouchGoesThroughItsPhasesWithPerFrameDeltas) {
    struct Step {
        const char* action;
        Vector2 at;
        TouchPhase phase;
        Vector2 delta;
    };
    // Deltas are measured from the previous frame's position, not from where the finger landed:
    // the move back to (100, 195) gives (-10, 0), and the end at (130, 190) gives (30, -5).
    const Step steps[] = {
        {"begin", {100, 200}, TouchPhase::Began, {0, 0}},
        {"move", {110, 195}, TouchPhase::Moved, {10, -5}},
        {"stay", {110, 195}, TouchPhase::Stationary, {0, 0}},
        {"move", {100, 195}, TouchPhase::Moved, {-10, 0}},
        {"end", {130, 190}, TouchPhase::Ended, {30, -5}},
    };
    for (const Step& s : steps) {
        const std::string a = s.action;
        // "stay" matches none of these branches, so the source hears nothing that frame and the
        // finger must come out as Stationary with a zero delta.
        if (a == "begin") script.touch_begin(7, s.at, 2);
        if (a == "move") script.touch_move(7, s.at);
        if (a == "end") script.touch_end(7, s.at);
        h.frame();
        ASSERT_EQ(in.touch_count(), 1) << a;
        const Touch& t = in.touch(0);
        EXPECT_EQ(t.finger_id, 7);
        EXPECT_EQ(t.position, s.at) << a;
        EXPECT_EQ(t.delta_position, s.delta) << a;
        EXPECT_EQ(t.phase, s.phase) << a;
        // The tap count is passed only to touch_begin, so it has to be carried along through every
        // later phase.
        EXPECT_EQ(t.tap_count, 2);
    }
    // The Ended touch is reported for one frame and is gone in the next.
    h.frame();
    EXPECT_EQ(in.touch_count(), 0);
}

TEST_F(InputTest, ACanceledTouchIsReportedOnceAsCanceled) {
    script.touch_begin(1, {5, 5});
    h.frame();
    script.touch_cancel(1);
    h.frame();
    ASSERT_EQ(in.touch_count(), 1);
    EXPECT_EQ(in.touch(0).phase, TouchPhase::Canceled);
    // For the pointer, a canceled touch looks the same as a lifted one; only the touch's phase
    // tells them apart.
    EXPECT_EQ(pointer(in), "--U");
    h.frame();
    EXPECT_EQ(in.touch_count(), 0);
}

TEST_F(InputTest, WithMultiTouchOnEveryFingerIsReportedInTheOrderItLanded) {
    // The ids run against the landing order, 4 before 2, so sorting by finger id would fail the
    // checks below.
    script.touch_begin(4, {1, 1});
    h.frame();
    script.touch_begin(2, {2, 2});
    h.frame();
    ASSERT_EQ(in.touch_count(), 2);
    EXPECT_EQ(in.touch(0).finger_id, 4);
    EXPECT_EQ(in.touch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(in.touch(1).finger_id, 2);
    EXPECT_EQ(in.touch(1).phase, TouchPhase::Began);
}

TEST_F(InputTest, WithMultiTouchOffOnlyTheFirstFingerIsReported) {
    in.set_multi_touch_enabled(false);
    script.touch_begin(1, {10, 10});
    h.frame();
    // The source still records finger 2, although the input does not report it. That is why it can
    // be moved and lifted later in the test.
    script.touch_begin(2, {50, 50});  // lands while the first is down
    h.frame();
    ASSERT_EQ(in.touch_count(), 1);
    EXPECT_EQ(in.touch(0).finger_id, 1);

    script.touch_end(1);
    h.frame();
    ASSERT_EQ(in.touch_count(), 1);
    EXPECT_EQ(in.touch(0).phase, TouchPhase::Ended);
    // The second finger is still down but stays unreported: no press out of nowhere.
    script.touch_move(2, {60, 60});
    // The first of these frames drops the ended finger 1; the second shows that finger 2 is not
    // promoted late either.
    h.frames(2);
    EXPECT_EQ(in.touch_count(), 0);
    EXPECT_FALSE(in.pointer_held());

    script.touch_end(2);
    h.frame();
    EXPECT_EQ(in.touch_count(), 0);
    // With all fingers up, reporting starts afresh: the next finger to land counts as the first
    // and gives a normal press.
    script.touch_begin(3, {70, 70});
    h.frame();
    ASSERT_EQ(in.touch_count(), 1);
    EXPECT_EQ(in.touch(0).finger_id, 3);
    EXPECT_EQ(pointer(in), "DH-");
}

TEST_F(InputTest, SwitchingMultiTouchOffKeepsOnlyTheFirstFinger) {
    script.touch_begin(1, {10, 10});
    script.touch_begin(2, {20, 20});
    h.frame();
    ASSERT_EQ(in.touch_count(), 2);
    // Both fingers are already reported when the switch happens. A count of 1 in the next frame
    // means finger 2 disappears without an Ended or Canceled frame of its own.
    in.set_multi_touch_enabled(false);
    h.frame();
    ASSERT_EQ(in.touch_count(), 1);
    EXPECT_EQ(in.touch(0).finger_id, 1);
}

TEST_F(InputTest, ThePointerFollowsTheFirstTouchAndTheMouseOtherwise) {
    script.set_mouse_position({300, 400});
    h.frame();
    EXPECT_EQ(in.pointer_position(), (Vector2{300, 400}));
    EXPECT_FALSE(in.pointer_is_touch());

    script.touch_begin(1, {10, 20});
    h.frame();
    EXPECT_EQ(pointer(in), "DH-");
    EXPECT_EQ(in.pointer_position(), (Vector2{10, 20}));
    EXPECT_TRUE(in.pointer_is_touch());
    // The mouse itself is not driven by touches.
    EXPECT_EQ(edges(in, 0), "---");
    EXPECT_EQ(in.mouse_position(), (Vector2{300, 400}));

    // A second finger landing in the same frame neither moves the pointer nor causes a new press;
    // the pointer keeps following finger 1.
    script.touch_begin(2, {90, 90});
    script.touch_move(1, {15, 25});
    h.frame();
    EXPECT_EQ(pointer(in), "-H-");
    EXPECT_EQ(in.pointer_position(), (Vector2{15, 25}));

    script.touch_end(1);
    script.touch_end(2);
    h.frame();
    EXPECT_EQ(pointer(in), "--U");

    // After the finger lifts, the pointer stays where it lifted until the mouse acts.
    h.frame();
    EXPECT_EQ(pointer(in), "---");
    EXPECT_EQ(in.pointer_position(), (Vector2{15, 25}));
    // Moving by a single pixel is enough to hand the pointer back to the mouse. Until then the
    // mouse's old position, (300, 400), does not return by itself.
    script.set_mouse_position({301, 400});
    h.frame();
    EXPECT_EQ(in.pointer_position(), (Vector2{301, 400}));
    script.press();
    h.frame();
    EXPECT_EQ(pointer(in), "DH-");
}

namespace {

// A source that breaks the one-change-per-poll rule: it shows fingers already lifted, or
// forgets them.
class SloppySource : public InputSource {
public:
    // One contact list per poll, used up in order through next. Once they run out, poll returns a
    // default RawInput without contacts.
    std::vector<std::vector<RawContact>> frames;
    std::size_t next = 0;
    RawInput poll() override {
        RawInput r;
        if (next < frames.size()) r.contacts = frames[next++];
        return r;
    }
};

}  // namespace

TEST(InputRobustness, AFingerThatLandsAndLiftsInOneSnapshotStillGetsBothFrames) {
    testkit::Harness h;
    auto& src = input().use_source<SloppySource>();
    // The only contact is already Up when first seen, and the following snapshots are empty. The
    // input has to show Began first and hold the end back for the next frame, or the tap would
    // never appear as a press.
    src.frames = {{{9, {4, 4}, 1, ContactState::Up}}, {}, {}};
    h.frame();
    ASSERT_EQ(input().touch_count(), 1);
    EXPECT_EQ(input().touch(0).phase, TouchPhase::Began);
    EXPECT_EQ(pointer(input()), "DH-");
    h.frame();
    ASSERT_EQ(input().touch_count(), 1);
    EXPECT_EQ(input().touch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(pointer(input()), "--U");
    h.frame();
    EXPECT_EQ(input().touch_count(), 0);
}

TEST(InputRobustness, AFingerTheSourceForgetsEndsWhereItWasLastSeen) {
    testkit::Harness h;
    auto& src = input().use_source<SloppySource>();
    // The third snapshot omits finger 3 without ever marking it Up. The input treats the absence
    // as a lift and keeps the last known position, (6, 4).
    src.frames = {{{3, {4, 4}}}, {{3, {6, 4}}}, {}};
    h.frames(3);
    ASSERT_EQ(input().touch_count(), 1);
    EXPECT_EQ(input().touch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(input().touch(0).position, (Vector2{6, 4}));
    EXPECT_EQ(pointer(input()), "--U");
}

TEST(InputRobustness, WithoutASourceTheInputIsIdle) {
    testkit::Harness h;
    // Frames must run without a source installed, and the input then reports no edges and no
    // touches.
    h.frames(2);
    EXPECT_EQ(pointer(input()), "---");
    EXPECT_EQ(input().touch_count(), 0);
}
