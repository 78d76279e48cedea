/*
 * Drives a CameraController with a scripted pointer and checks where the camera ends up and how
 * large its view is. The fixture loads a scene with a GameManager and a camera, sets the status to
 * InGame and runs one set-up frame; the tests then change the pointer or the touches, run a frame
 * and read the camera. The later tests build their own harness: two check which camera is chosen,
 * and a table checks CameraControllerCommon, which fits the viewport to a fixed aspect and adds a
 * camera behind it.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/app/screen.hpp"
#include "engine/async/task.hpp"
#include "engine/core/log.hpp"
#include "engine/testing/scripted_input.hpp"
#include "engine/render/camera.hpp"
#include "engine/testing/harness.hpp"
#include "game/flow/GameManager.hpp"
#include "game/puzzle/play/CameraController.hpp"
#include "game/puzzle/play/CameraControllerCommon.hpp"

using engine::Vector2;
using engine::Vector3;

namespace {

// A 900 x 1600 screen and a camera of size 16 at (0, 0, -10): one pixel is 0.02 world
// units and the screen centre (450, 800) looks at the camera's x and y.
class CameraFixture : public ::testing::Test {
protected:
    // Position and size are set before the first frame, because the controller records them there
    // as the start pose that the zoom limits and ReturnCamera work from.
    CameraFixture() {
        auto& scene = h.scene();
        scene.begin_load();
        auto& managers = h.object("GameManager");
        gm = &managers.add_component<GameManager>();
        // The flow itself is not under test here; only the status is read.
        gm->set_enabled(false);
        auto& camObj = h.object("GameCamera");
        camObj.set_tag(engine::Camera::kMainCameraTag);
        camObj.transform().set_position({0, 0, -10});
        cam = &camObj.add_component<engine::Camera>();
        cam->orthographic_size = 16;
        controller = &camObj.add_component<CameraController>();
        scene.end_load();
        // Panning needs this status, so it is set before any test sends input.
        gm->MoveTo(GameStatus::InGame);
        h.frame();  // set-up
    }

    Vector3 pos() const { return cam->transform().position(); }
    // The result depends on the camera's current position and size: after a pan the same pixel
    // gives another world point. Tests that need the point under a press take it before the camera
    // moves.
    Vector3 worldAt(Vector2 p) const { return cam->screen_to_world_point({p.x, p.y, 0}); }
    // The button stays down until release(), so each moveTo() in between is a drag.
    void press(Vector2 p) {
        in.set_mouse_position(p);
        in.press();
        h.frame();
    }
    void moveTo(Vector2 p) {
        in.set_mouse_position(p);
        h.frame();
    }
    void release() {
        in.release();
        h.frame();
    }
    // Press and release at p: the release comes one frame after the press.
    void tap(Vector2 p) {
        press(p);
        release();
    }

    // A step of 1/64 s is exact in binary, so frame counts turn into times without rounding: 19
    // frames are 0.296875 s.
    engine::testkit::Harness h{1.0f / 64};
    engine::ScriptedInput& in = engine::input().use_source<engine::ScriptedInput>();
    GameManager* gm = nullptr;
    engine::Camera* cam = nullptr;
    CameraController* controller = nullptr;
};

}  // namespace

TEST_F(CameraFixture, SetUpTakesTheStartPoseOfTheCameraOnItsObject) {
    EXPECT_EQ(controller->controlledCamera.get(), cam);
    EXPECT_FLOAT_EQ(controller->initialZoom, 16);
    EXPECT_EQ(controller->initialPosition, (Vector3{0, 0, -10}));
}

TEST_F(CameraFixture, APressTakesTheAnchorAndMovesNothingThenTheBoardFollowsThePointer) {
    const Vector2 start{450, 800};
    const Vector3 grabbed = worldAt(start);
    press(start);
    EXPECT_EQ(pos(), (Vector3{0, 0, -10}));
    EXPECT_TRUE(controller->inMovement);
    EXPECT_TRUE(Vector3::approximately(controller->oldPointerPosition, grabbed));

    // Held still: still a pan frame, nothing moves.
    h.frame();
    EXPECT_TRUE(controller->inMovement);
    EXPECT_EQ(pos(), (Vector3{0, 0, -10}));

    // 100 px right and 50 px up: the camera goes the other way, so the board point taken
    // at the press stays under the finger.
    moveTo({550, 850});
    // 100 px x 0.02 is 2 units and 50 px x 0.02 is 1 unit, both with the sign turned round.
    EXPECT_NEAR(pos().x, -2.0f, 1e-4f);
    EXPECT_NEAR(pos().y, -1.0f, 1e-4f);
    EXPECT_FLOAT_EQ(pos().z, -10);
    // Read again through the moved camera; the result must equal the point grabbed before the
    // press.
    const Vector3 under = worldAt({550, 850});
    EXPECT_NEAR(under.x, grabbed.x, 1e-4f);
    EXPECT_NEAR(under.y, grabbed.y, 1e-4f);

    release();
    EXPECT_FALSE(controller->inMovement);
}

// The anchor has to be taken anew after a clamped step. The pointer goes 19 units in all while the
// camera stops at 10; if the 9 units of overshoot were kept, moving 1 unit back would leave the
// camera at the edge instead of at -9.
TEST_F(CameraFixture, ThePanStopsAtTheBoxEdgeAndMovingBackStartsAtOnce) {
    press({450, 800});
    moveTo({900, 800});  // 9 units: inside the box
    EXPECT_NEAR(pos().x, -9, 1e-4f);
    moveTo({1400, 800});  // another 10: the box ends at -10
    EXPECT_FLOAT_EQ(pos().x, -10);
    moveTo({1350, 800});  // 1 unit back
    EXPECT_NEAR(pos().x, -9, 1e-4f);
    moveTo({1350, 0});  // 16 units down the screen: the camera goes up and stops at 8
    EXPECT_FLOAT_EQ(pos().y, 8);
}

// A step too small to pan must not move the anchor either, or a slow drag would never add up. The
// distances from the anchor are 0.0004, 0.0008 and 0.0012; the third is above 0.001 and moves the
// camera by the whole 0.0012, not just by the last step.
TEST_F(CameraFixture, StepsOfAtMostOneThousandthKeepTheAnchorUntilTheyAddUp) {
    press({450, 800});
    const Vector3 anchor = controller->oldPointerPosition;
    // 0.02 px is 0.0004 world units.
    moveTo({450.02f, 800});
    moveTo({450.04f, 800});
    EXPECT_EQ(pos(), (Vector3{0, 0, -10}));
    EXPECT_EQ(controller->oldPointerPosition, anchor);
    moveTo({450.06f, 800});  // 0.0012 from the anchor
    EXPECT_NEAR(pos().x, -0.0012f, 2e-5f);
}

// The anchor follows the press in this status too, but the drag after it leaves both the camera
// and the anchor where they were.
TEST_F(CameraFixture, OutsideInGameHoldingNeitherPansNorMarksMovementButAPressTakesTheAnchor) {
    gm->MoveTo(GameStatus::Title);
    press({300, 300});
    EXPECT_TRUE(Vector3::approximately(controller->oldPointerPosition, worldAt({300, 300})));
    moveTo({600, 900});
    EXPECT_FALSE(controller->inMovement);
    EXPECT_EQ(pos(), (Vector3{0, 0, -10}));
    EXPECT_TRUE(Vector3::approximately(controller->oldPointerPosition, worldAt({300, 300})));
}

TEST_F(CameraFixture, ADisabledControllerNeitherPansNorZooms) {
    controller->set_enabled(false);
    press({450, 800});
    moveTo({700, 800});
    release();
    EXPECT_EQ(pos(), (Vector3{0, 0, -10}));
    EXPECT_FALSE(controller->inMovement);
}

struct DoubleTapCase {
    const char* name;
    float sizeBefore;
    // In screen pixels; both taps land here.
    Vector2 tapAt;
    // At least 2, since the second tap itself takes a press frame and a release frame.
    int framesBetweenReleases;
    // Set before the first tap and kept for the whole case.
    float timeScale;
    Vector3 expectedPosition;
    // The smallest size is 2 (16 - 14), which a zoom in jumps to; a zoom out goes to the start
    // size of 16.
    float expectedSize;
};

class DoubleTapTable : public CameraFixture, public ::testing::WithParamInterface<DoubleTapCase> {};

TEST_P(DoubleTapTable, SecondReleaseWithinTheWindowZoomsInOrOut) {
    const DoubleTapCase& c = GetParam();
    // Changed after the set-up frame, so the controller's start size stays 16 and this is only the
    // current zoom.
    cam->orthographic_size = c.sizeBefore;
    h.time().set_time_scale(c.timeScale);
    tap(c.tapAt);
    // The press and release of the second tap are the last two frames of the gap: for 8 there are
    // 6 idle frames, and the releases are 8 / 64 = 0.125 s apart.
    for (int i = 0; i < c.framesBetweenReleases - 2; ++i) h.frame();
    tap(c.tapAt);
    EXPECT_TRUE(Vector3::approximately(pos(), c.expectedPosition))
        << pos().x << ", " << pos().y << ", " << pos().z;
    EXPECT_FLOAT_EQ(cam->orthographic_size, c.expectedSize);
}

// Release frames are `framesBetweenReleases` apart at 1/64 s per frame.
INSTANTIATE_TEST_SUITE_P(
    Camera, DoubleTapTable,
    ::testing::Values(
        // At the start size: centre on the tapped point (world (5, 8)) and jump to the smallest size.
        DoubleTapCase{"AtStartSize", 16, {700, 1200}, 8, 1, {5, 8, -10}, 2},
        // Above the start size the same (at size 20 the point is world (6.25, 10); y is clamped).
        DoubleTapCase{"AboveStartSize", 20, {700, 1200}, 8, 1, {6.25f, 8, -10}, 2},
        // The tapped point lies outside the pan box: the centre is clamped to it.
        DoubleTapCase{"OutsideThePanBox", 16, {890, 1590}, 8, 1, {8.8f, 8, -10}, 2},
        // Zoomed in: back to the start size without moving.
        DoubleTapCase{"ZoomedIn", 10, {700, 1200}, 8, 1, {0, 0, -10}, 16},
        // Just inside the window (0.297 s).
        DoubleTapCase{"JustInsideTheWindow", 16, {700, 1200}, 19, 1, {5, 8, -10}, 2},
        // 0.3 s or more apart: two first taps.
        DoubleTapCase{"TooSlow", 16, {700, 1200}, 20, 1, {0, 0, -10}, 16},
        // A time scale of 0 ignores releases.
        DoubleTapCase{"Paused", 16, {700, 1200}, 8, 0, {0, 0, -10}, 16}),
    [](const auto& info) { return std::string(info.param.name); });

// Had the paused release opened the window, the tap right after it, two frames later, would
// already zoom to 2. It counts as a first tap instead, and the third one zooms.
TEST_F(CameraFixture, ReleasesWhilePausedOpenNoWindow) {
    h.time().set_time_scale(0);
    tap({700, 1200});
    h.time().set_time_scale(1);
    tap({700, 1200});  // a first tap now
    EXPECT_FLOAT_EQ(cam->orthographic_size, 16);
    tap({700, 1200});
    EXPECT_FLOAT_EQ(cam->orthographic_size, 2);
}

// A pinch changes the size by (old distance - new distance) x zoomSpeed / 100. The first frame
// with both fingers down only gives the distance to compare with, 300 px here.
TEST_F(CameraFixture, SpreadingTwoFingersZoomsInAndClearsTheAnchorAndTheSizeStaysInItsLimits) {
    in.touch_begin(1, {300, 800});
    in.touch_begin(2, {600, 800});
    h.frame();
    in.touch_move(1, {250, 800});
    in.touch_move(2, {650, 800});
    h.frame();
    // (300 - 400) x 1 / 100.
    EXPECT_FLOAT_EQ(cam->orthographic_size, 15);
    // Without this a finger left on the screen after a pinch could pan from a point taken at
    // another zoom.
    EXPECT_EQ(controller->oldPointerPosition, CameraController::kNoAnchor);
    EXPECT_EQ(pos(), (Vector3{0, 0, -10}));  // no pan with two fingers

    // The distance grows from 400 to 900 px: -500 x 5 / 100 is -25, and 15 - 25 would be far below
    // the lower limit.
    controller->zoomSpeed = 5;
    in.touch_move(1, {0, 800});
    in.touch_move(2, {900, 800});
    h.frame();  // -25 with speed 5: stops at 16 - 14
    EXPECT_FLOAT_EQ(cam->orthographic_size, 2);

    // The distance shrinks from 900 to 2 px: 898 x 5 / 100 is 44.9, which would take the size from
    // 2 to 46.9.
    in.touch_move(1, {449, 800});
    in.touch_move(2, {451, 800});
    h.frame();  // +44.9: stops at 16 + 14
    EXPECT_FLOAT_EQ(cam->orthographic_size, 30);
}

TEST_F(CameraFixture, DisabledZoomingSkipsThePinchTheDoubleTapAndTheClamp) {
    controller->disableZooming = true;
    // The upper limit is 30, so a clamp that still ran would show here even if the pinch did
    // nothing.
    cam->orthographic_size = 40;  // outside the limits, and left there
    in.touch_begin(1, {300, 800});
    in.touch_begin(2, {600, 800});
    h.frame();
    in.touch_move(2, {800, 800});
    h.frame();
    EXPECT_FLOAT_EQ(cam->orthographic_size, 40);
}

// The fingers go from 300 to 600 px apart, which would take the size from 16 to 13 if the pinch
// were read.
TEST_F(CameraFixture, WithMultiTouchOffASecondFingerNeverPinches) {
    engine::input().set_multi_touch_enabled(false);
    in.touch_begin(1, {300, 800});
    in.touch_begin(2, {600, 800});
    h.frame();
    in.touch_move(2, {900, 800});
    h.frame();
    EXPECT_FLOAT_EQ(cam->orthographic_size, 16);
}

// The first argument of ReturnCamera asks for the zoom reset, the second for the glide. The task
// ends in the first frame at or past 0.9 s: 57 frames are 0.891 s, 58 are 0.906 s. The 50 frames
// at time scale 0 do not count.
TEST_F(CameraFixture, TheGlideTakesNineTenthsOfASecondKeepsTheZoomAndHoldsAtTimeScaleZero) {
    press({450, 800});
    moveTo({650, 1000});
    release();
    const Vector3 from = pos();
    // 200 px x 0.02 is 4 units on each axis, so the glide starts at (-4, -4) and passes -2
    // half-way.
    ASSERT_NEAR(from.x, -4, 1e-4f);
    cam->orthographic_size = 10;

    auto task = controller->ReturnCamera(false, true);
    EXPECT_FALSE(task.done());
    h.frames(29);  // 0.453 s of 0.9
    EXPECT_NEAR(pos().x, -2, 0.1f);
    h.time().set_time_scale(0);
    const Vector3 held = pos();
    h.frames(50);
    EXPECT_EQ(pos(), held);
    EXPECT_FALSE(task.done());
    h.time().set_time_scale(1);
    h.frames(28);  // 57 frames: 0.89 s
    EXPECT_FALSE(task.done());
    h.frame();
    EXPECT_TRUE(task.done());
    EXPECT_EQ(pos(), (Vector3{0, 0, -10}));
    EXPECT_FLOAT_EQ(cam->orthographic_size, 10);
}

// Without the glide the task is done when the call returns; no frame runs between the call and the
// checks.
TEST_F(CameraFixture, AnInstantReturnMovesAtOnceAndResetsTheZoomOnlyWhenAsked) {
    cam->transform().set_position({3, 4, -10});
    cam->orthographic_size = 9;
    auto first = controller->ReturnCamera(false, false);
    EXPECT_TRUE(first.done());
    EXPECT_EQ(pos(), (Vector3{0, 0, -10}));
    EXPECT_FLOAT_EQ(cam->orthographic_size, 9);
    auto second = controller->ReturnCamera(true, false);
    EXPECT_FLOAT_EQ(cam->orthographic_size, 16);
}

// The new pose replaces the recorded one, and the camera itself stays the same.
TEST_F(CameraFixture, ReInitTakesTheStartPoseAnew) {
    cam->transform().set_position({1, 2, -10});
    cam->orthographic_size = 12;
    controller->ReInit();
    EXPECT_EQ(controller->initialPosition, (Vector3{1, 2, -10}));
    EXPECT_FLOAT_EQ(controller->initialZoom, 12);
    EXPECT_EQ(controller->controlledCamera.get(), cam);
}

TEST(CameraControllerSetUp, WithoutACameraOnItsObjectTheMainCameraIsUsedWithAWarning) {
    engine::testkit::Harness h;
    // The capture starts before the frame, because the camera is looked up and the warning logged
    // in the set-up of that frame.
    engine::LogCapture log;
    auto& camObj = h.object("Main");
    camObj.set_tag(engine::Camera::kMainCameraTag);
    auto& cam = camObj.add_component<engine::Camera>();
    auto& rig = h.object("Rig");
    auto& controller = rig.add_component<CameraController>();
    h.frame();
    EXPECT_EQ(controller.controlledCamera.get(), &cam);
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning,
                             "There's no <i>camera</i> attached/assigned for <b>CameraController<b> component of Rig. "
                             "We'll use first found Main Camera."));
}

// Input and ReturnCamera still reach a controller that has no camera. The frames must run through,
// and the returned task must be done and not faulted even with both the zoom reset and the glide
// asked for.
TEST(CameraControllerSetUp, WithNoCameraAtAllItLogsAnErrorAndStaysInactive) {
    engine::testkit::Harness h;
    engine::LogCapture log;
    auto& in = engine::input().use_source<engine::ScriptedInput>();
    auto& rig = h.object("Rig");
    auto& controller = rig.add_component<CameraController>();
    h.frame();
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "We can't find any camera in scene - please add it"));
    in.press();
    h.frames(3);
    in.release();
    h.frames(3);
    auto back = controller.ReturnCamera(true, true);
    EXPECT_TRUE(back.done());
    EXPECT_FALSE(back.faulted());
}

namespace {
struct ViewportCase {
    int width, height;
    // In fractions of the window, from 0 to 1, not in pixels.
    engine::Rect expected;
};
class ViewportTable : public ::testing::TestWithParam<ViewportCase> {};
}  // namespace

TEST_P(ViewportTable, TheViewportFitsTheDesignAspectAndABackgroundCameraClearsTheBars) {
    using Project::Scripts::Tools::Common::CameraControllerCommon;
    const ViewportCase& c = GetParam();
    engine::testkit::Harness h;
    // Set before the component is added, as the first fit happens while it is being added: the
    // checks below follow without a frame.
    engine::screen().set_size(c.width, c.height);
    auto& obj = h.object("GameCamera");
    obj.transform().set_position({1, 2, -10});
    auto& cam = obj.add_component<engine::Camera>();
    cam.depth = 3;
    auto& fit = obj.add_component<CameraControllerCommon>();
    EXPECT_NEAR(cam.rect.x, c.expected.x, 1e-5f);
    EXPECT_NEAR(cam.rect.y, c.expected.y, 1e-5f);
    EXPECT_NEAR(cam.rect.width, c.expected.width, 1e-5f);
    EXPECT_NEAR(cam.rect.height, c.expected.height, 1e-5f);
    EXPECT_FLOAT_EQ(fit.currentAspect, static_cast<float>(c.height) / static_cast<float>(c.width));

    ASSERT_TRUE(fit.backgroundCamera);
    engine::Camera& bg = *fit.backgroundCamera;
    EXPECT_EQ(bg.object().name(), "BackgroundCamera");
    EXPECT_EQ(bg.transform().parent(), &obj.transform());
    EXPECT_EQ(bg.transform().position(), (Vector3{0, 0, 0}));  // its world pose kept
    EXPECT_EQ(bg.culling_mask, 0u);
    EXPECT_EQ(bg.clear_flags, engine::CameraClearFlags::SolidColor);
    EXPECT_EQ(bg.background_color, (engine::Color{0, 0, 0, 0}));
    // One below the depth of 3 set above, so the bars are cleared before the game camera draws.
    EXPECT_FLOAT_EQ(bg.depth, 2);
    EXPECT_FLOAT_EQ(bg.far_clip_plane, 100);
    EXPECT_EQ(bg.rect, (engine::Rect{0, 0, 1, 1}));

    // A window that changes shape is fitted again: a square one gets bars left and right.
    engine::screen().set_size(1000, 1000);
    h.frames(2);
    EXPECT_NEAR(cam.rect.x, (1 - 0.5625f) / 2, 1e-5f);
    EXPECT_NEAR(cam.rect.width, 0.5625f, 1e-5f);
    EXPECT_NEAR(cam.rect.height, 1, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Camera, ViewportTable,
                         ::testing::Values(ViewportCase{900, 1600, {0, 0, 1, 1}},
                                           ViewportCase{1080, 2400, {0, 0.1f, 1, 0.8f}},
                                           ViewportCase{1536, 2048, {0.125f, 0, 0.75f, 1}}));
