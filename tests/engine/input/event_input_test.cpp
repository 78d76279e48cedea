/*
 * Feeds mouse and finger events into a queued input source and checks what the input reports frame
 * by frame. Events queue up between frames, and each frame takes them in order until one would
 * change a button or finger that has already changed in that frame; the rest waits for the next.
 * Presses and releases therefore stay visible as separate edges however fast they arrive. The
 * harness drives the frames, so nothing is visible until a frame has run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/event_input.hpp"
#include "engine/input/input.hpp"
#include "engine/testing/harness.hpp"

using namespace engine;

namespace {

class EventInputTest : public ::testing::Test {
protected:
    testkit::Harness h;
    // The source below is installed through this reference, so it has to be declared first.
    Input& in = input();
    EventInputSource& events = in.use_source<EventInputSource>();

    // Reads as down edge, held, up edge, with a dash for each that is off: a fresh press is "DH-"
    // and a release is "--U".
    std::string left() const {
        return std::string(in.mouse_button_down(0) ? "D" : "-") + (in.mouse_button(0) ? "H" : "-") +
               (in.mouse_button_up(0) ? "U" : "-");
    }
    // One string per frame until the queue is empty and one more frame has passed.
    std::vector<std::string> left_per_frame(int frames) {
        // Runs exactly the given number of frames and reads the button after each one.
        std::vector<std::string> out;
        for (int i = 0; i < frames; ++i) {
            h.frame();
            out.push_back(left());
        }
        return out;
    }
};

}  // namespace

TEST_F(EventInputTest, APressAndReleaseBetweenTwoFramesIsNotLost) {
    events.mouse_down(0, {5, 5}, 0.00);
    events.mouse_up(0, {5, 5}, 0.01);
    // The release waits a frame, because pressing and releasing together would leave the button
    // unheld with nothing to see.
    EXPECT_EQ(left_per_frame(3), (std::vector<std::string>{"DH-", "--U", "---"}));
}

TEST_F(EventInputTest, AReleaseAndPressBetweenTwoFramesShowsBothEdges) {
    events.mouse_down(0, {5, 5}, 0.0);
    h.frame();
    events.mouse_up(0, {5, 5}, 0.1);
    events.mouse_down(0, {5, 5}, 0.11);
    // The release comes through first and the new press one frame later, so the held button does
    // not seem to stay down throughout.
    EXPECT_EQ(left_per_frame(3), (std::vector<std::string>{"--U", "DH-", "-H-"}));
}

TEST_F(EventInputTest, SeveralClicksInOneFrameArriveOneFrameApart) {
    for (int i = 0; i < 2; ++i) {
        events.mouse_down(0, {1, 1}, 0);
        events.mouse_up(0, {1, 1}, 0);
    }
    EXPECT_EQ(left_per_frame(5), (std::vector<std::string>{"DH-", "--U", "DH-", "--U", "---"}));
}

TEST_F(EventInputTest, EventsHeldBackKeepTheirOrderWithMotion) {
    events.mouse_down(0, {10, 10}, 0);
    events.mouse_motion({20, 10}, 0);
    events.mouse_up(0, {30, 10}, 0);
    events.mouse_motion({40, 10}, 0);
    h.frame();
    EXPECT_EQ(left(), "DH-");
    // The frame stops at the release, so the motion to 40 behind it must wait as well. Letting it
    // overtake would move the press to a place the pointer reached only after letting go.
    EXPECT_EQ(in.mouse_position(), (Vector2{20, 10}));  // the motion before the release
    h.frame();
    EXPECT_EQ(left(), "--U");
    EXPECT_EQ(in.mouse_position(), (Vector2{40, 10}));
    EXPECT_EQ(events.queued(), 0u);
}

TEST_F(EventInputTest, OtherButtonsChangeInTheSameFrame) {
    events.mouse_down(0, {1, 1}, 0);
    events.mouse_down(1, {1, 1}, 0);
    h.frame();
    EXPECT_TRUE(in.mouse_button_down(0));
    // The limit of one change per frame applies to each button separately, so a second button does
    // not wait.
    EXPECT_TRUE(in.mouse_button_down(1));
}

TEST_F(EventInputTest, UnknownButtonsAndFingersAreIgnored) {
    events.mouse_down(7, {1, 1}, 0);
    events.finger_up(42, {1, 1}, 0);
    events.finger_motion(42, {1, 1}, 0);
    // A valid press behind the ignored events shows that they do not block the queue.
    events.mouse_down(0, {1, 1}, 0);
    h.frame();
    EXPECT_EQ(left(), "DH-");
    EXPECT_EQ(in.touch_count(), 0);
}

TEST_F(EventInputTest, AQuickTapGivesBeganThenEndedAtTheLiftPosition) {
    events.finger_down(5, {100, 100}, 0);
    events.finger_motion(5, {104, 100}, 0);
    events.finger_up(5, {106, 101}, 0.02);
    h.frame();
    ASSERT_EQ(in.touch_count(), 1);
    EXPECT_EQ(in.touch(0).phase, TouchPhase::Began);
    // The motion is folded into the frame that reports Began, while the lift waits for the next.
    EXPECT_EQ(in.touch(0).position, (Vector2{104, 100}));
    h.frame();
    ASSERT_EQ(in.touch_count(), 1);
    EXPECT_EQ(in.touch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(in.touch(0).position, (Vector2{106, 101}));
    // Measured from the position reported in the previous frame: 106 - 104 and 101 - 100.
    EXPECT_EQ(in.touch(0).delta_position, (Vector2{2, 1}));
    h.frame();
    EXPECT_EQ(in.touch_count(), 0);
}

TEST_F(EventInputTest, ConsecutivePressesCloseInTimeAndPlaceCountUp) {
    struct Press {
        double time;
        Vector2 at;
        int tap_count;
    };
    // Each press is compared with the one before it, not with the first of the series. Up to 0.30
    // s and 10 px apart counts, limits included. A press that misses either limit starts again at
    // 1 and becomes the reference for the next.
    const Press presses[] = {
        {1.00, {100, 100}, 1},
        {1.25, {105, 100}, 2},    // 0.25 s, 5 px
        {1.55, {105, 108}, 3},    // 0.30 s, 8 px: both limits count
        {1.90, {105, 108}, 1},    // 0.35 s: too late
        {2.00, {115, 108}, 2},    // 10 px
        {2.10, {125.5f, 108}, 1},  // 10.5 px: too far
        {2.20, {125.5f, 118}, 2},
    };
    for (const Press& p : presses) {
        events.finger_down(1, p.at, p.time);
        events.finger_up(1, p.at, p.time + 0.01);
        // Each press takes two frames, one for the touch to begin and one for it to end.
        h.frame();
        ASSERT_EQ(in.touch_count(), 1);
        EXPECT_EQ(in.touch(0).tap_count, p.tap_count) << "press at " << p.time;
        h.frame();
        EXPECT_EQ(in.touch(0).tap_count, p.tap_count) << "the count stays for the whole touch";
    }
}

TEST_F(EventInputTest, ReleaseAllLetsGoOfButtonsAndCancelsFingers) {
    events.mouse_down(0, {1, 1}, 0);
    events.finger_down(3, {50, 50}, 0);
    h.frame();
    events.release_all(0.5);
    h.frame();
    EXPECT_EQ(left(), "--U");
    ASSERT_EQ(in.touch_count(), 1);
    // Canceled rather than Ended, so that a game can tell an interruption from a real lift.
    EXPECT_EQ(in.touch(0).phase, TouchPhase::Canceled);
    h.frame();
    EXPECT_EQ(left(), "---");
    EXPECT_EQ(in.touch_count(), 0);
}

TEST_F(EventInputTest, ReleaseAllRightAfterAPressStillShowsThePress) {
    events.mouse_down(0, {1, 1}, 0);
    events.release_all(0);
    // The forced release lines up behind the press like an ordinary one instead of wiping it out.
    EXPECT_EQ(left_per_frame(3), (std::vector<std::string>{"DH-", "--U", "---"}));
}

TEST(EventInputSource, WindowPositionsAreFlippedToABottomLeftOrigin) {
    EXPECT_EQ(EventInputSource::from_window({10, 0}, 1600), (Vector2{10, 1600}));
    EXPECT_EQ(EventInputSource::from_window({10, 1600}, 1600), (Vector2{10, 0}));
    // Window y runs down from the top, so the result is height minus y: 1600 - 400 = 1200, with x
    // untouched.
    EXPECT_EQ(EventInputSource::from_window({10, 400}, 1600), (Vector2{10, 1200}));
}
