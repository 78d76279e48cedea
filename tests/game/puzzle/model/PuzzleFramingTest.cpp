/*
 * Checks how the puzzle is framed: the background picture behind it, the anchor that shifts it,
 * and its fit to a camera. All of these work from the bounds that Prepare computes, so an
 * unprepared puzzle has to be left as it was. Pieces are 1 x 1 unit, which lets the expected sizes
 * and shifts be read straight off the column and row counts. Some calls move the puzzle and leave
 * the camera in place, while fitting to the screen moves the camera instead.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/log.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sprite.hpp"
#include "tests/game/puzzle/model/PuzzleFixture.hpp"

using engine::LogLevel;
using engine::Vector3;
using puzzle_test::FixtureOptions;
using puzzle_test::PuzzleFixture;

namespace {

// Compares axis by axis, because scaling, shifting and camera sums leave small float errors that
// an exact comparison would reject.
void ExpectNear(Vector3 actual, Vector3 expected, const char* what = "") {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

std::shared_ptr<engine::Texture2D> Picture(int w, int h, const char* name) {
    auto t = std::make_shared<engine::Texture2D>(w, h);
    t->set_name(name);
    return t;
}

engine::Camera& MakeCamera(PuzzleFixture& f, Vector3 at) {
    auto& o = f.h.object("Camera");
    // The tag lets the controller find this camera when a test passes none.
    o.set_tag("MainCamera");
    o.transform().set_position(at);
    return o.add_component<engine::Camera>();
}

}  // namespace

TEST(PuzzleFramingBackground, CoversThePuzzleAsChildZero) {
    // At 100 px per unit the 800 x 600 picture measures 8 x 6 units. It covers an 8 x 6 puzzle at
    // scale 1 and needs 4 / 8 = 0.5 for a 4 x 3 one.
    struct Case {
        int cols, rows;
        float scale;
    } cases[] = {{8, 6, 1.0f}, {4, 3, 0.5f}};
    for (const auto& c : cases) {
        PuzzleFixture f(FixtureOptions{.cols = c.cols, .rows = c.rows, .gauge = false});
        engine::Transform& root = f.controller->RootTransform();
        // Remembered so the test can show that the background is put in front of the pieces in
        // child order: the former first child must move to index 1, not be replaced.
        engine::Transform* oldFirst = &root.child(0);
        auto* renderer = f.controller->GenerateBackground(Picture(800, 600, "forest"));
        ASSERT_NE(renderer, nullptr);
        engine::Transform& t = renderer->transform();
        EXPECT_EQ(t.object().name(), "forest_background");
        EXPECT_TRUE(t.object().compare_tag(PuzzleController::BackgroundTag));
        EXPECT_EQ(&root.child(0), &t);
        EXPECT_EQ(&root.child(1), oldFirst);
        ExpectNear(t.local_scale(), {c.scale, c.scale, 1}, "scale");
        ExpectNear(t.local_position(), {0, 0, 0.2f}, "just behind the pieces");
        EXPECT_EQ(renderer->sprite->pivot(), (engine::Vector2{0.5f, 0.5f}));
        EXPECT_NEAR(renderer->bounds().size().x, f.controller->puzzleBounds.size().x, 1e-4f);
    }
}

TEST(PuzzleFramingBackground, TopLeftPivotUnadjustedAndRepeatedCalls) {
    PuzzleFixture f(FixtureOptions{.gauge = false});
    // With both flags off the picture is not fitted: 200 x 100 px stays 2 x 1 units although the
    // puzzle is 3 x 3, and its pivot is the top left corner.
    auto* first = f.controller->GenerateBackground(Picture(200, 100, "a"), false, false);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->sprite->pivot(), (engine::Vector2{0, 1}));
    ExpectNear(first->transform().local_scale(), {1, 1, 1});
    ExpectNear(first->transform().position(), {0, 0, 0}, "keeps the world origin");
    ExpectNear(first->bounds().size(), {2, 1, 0}, "natural size at 100 px per unit");
    auto* second = f.controller->GenerateBackground(Picture(10, 10, "b"), false);
    EXPECT_EQ(&f.controller->RootTransform().child(0), &second->transform());
    // A second call does not replace the earlier background; it takes child 0 and pushes the first
    // one back to child 1.
    EXPECT_EQ(&f.controller->RootTransform().child(1), &first->transform());

    engine::LogCapture log;
    EXPECT_EQ(f.controller->GenerateBackground(nullptr), nullptr);
    EXPECT_TRUE(log.contains(LogLevel::Info, "There's no source image passed (or puzzle generated)"));
    ASSERT_FALSE(log.entries().empty());
    EXPECT_EQ(log.entries()[0].context, &f.root->transform().object());
}

TEST(PuzzleFramingAnchor, MovesPiecesAndBackgroundBothWays) {
    PuzzleFixture f(FixtureOptions{.cols = 8, .rows = 6, .gauge = false});
    auto* bg = f.controller->GenerateBackground(Picture(800, 600, "p"), true, false);
    const Vector3 bg0 = bg->transform().position();
    const Vector3 p0 = f.t(9).position();
    const Vector3 start0 = f.piece(9).startPosition;
    const Vector3 centre0 = f.controller->puzzleBounds.center;
    EXPECT_EQ(f.controller->SetAnchor(PuzzleAnchor::Center), PuzzleAnchor::Center);
    // The shift is half the size of the 8 x 6 puzzle: 4 units left and 3 up takes it from its top
    // left corner to its centre.
    ExpectNear(f.t(9).position(), p0 + Vector3{-4, 3, 0}, "to centre");
    // Solved places are kept apart from the pieces' world positions, so changing the anchor must
    // not rewrite them.
    ExpectNear(f.piece(9).startPosition, start0, "solved places stay");
    ExpectNear(f.controller->puzzleBounds.center, centre0, "bounds are not recomputed");
    ExpectNear(bg->transform().position(), bg0 + Vector3{-4, 3, 0}, "background follows");
    // Asking for the anchor already in force must not add the shift again, or repeated calls would
    // make the puzzle drift.
    EXPECT_EQ(f.controller->SetAnchor(PuzzleAnchor::Center), PuzzleAnchor::Center);
    ExpectNear(f.t(9).position(), p0 + Vector3{-4, 3, 0}, "same anchor: no move");
    EXPECT_EQ(f.controller->SetAnchor(PuzzleAnchor::TopLeft), PuzzleAnchor::TopLeft);
    ExpectNear(f.t(9).position(), p0, "and back");
    ExpectNear(bg->transform().position(), bg0);
    EXPECT_EQ(f.controller->anchoring, PuzzleAnchor::TopLeft);
}

TEST(PuzzleFramingAnchor, UnpreparedPuzzleLogsAndKeepsItsAnchoring) {
    PuzzleFixture f(FixtureOptions{.gauge = false, .prepare = false});
    engine::LogCapture log;
    // Read through pieceObjects because the controller's piece list is still empty, so the
    // fixture's lookup by id would throw.
    const Vector3 before = f.pieceObjects[1]->transform().position();
    // The return value is the anchor in force, not the one requested, which is how a caller can
    // tell that nothing changed.
    EXPECT_EQ(f.controller->SetAnchor(PuzzleAnchor::Center), PuzzleAnchor::TopLeft);
    EXPECT_EQ(f.controller->anchoring, PuzzleAnchor::TopLeft);
    EXPECT_TRUE(log.contains(LogLevel::Info, "<b>PuzzleController: </b> <i> Can't set puzzle anchor</i>."));
    ExpectNear(f.pieceObjects[1]->transform().position(), before);
}

TEST(PuzzleFramingCamera, AlignSizesTheOrthographicCameraTable) {
    struct Case {
        float tuner;
        bool change;
        // The tuner is simply added to the computed size, 6 + 0.5 = 6.5. With the change flag off
        // the camera keeps its size of 5, but the puzzle is still moved under it.
        float expected;
    } cases[] = {{0, true, 6}, {0.5f, true, 6.5f}, {0, false, 5}};
    for (const auto& c : cases) {
        // 10 columns: bounds width 10; area size 5 and offset 1 are the defaults.
        PuzzleFixture f(FixtureOptions{.cols = 10, .rows = 2, .gauge = false});
        ASSERT_NEAR(f.controller->puzzleBounds.size().x, 10, 1e-4f);
        f.controller->horizontalAreasSize = {5, 5, 5};
        f.controller->horizontalAreaOffset = {1, 0, 1};
        auto& cam = MakeCamera(f, {3, 4, -10});
        f.controller->AlignWithCameraCenter(&cam, false, c.change, c.tuner);
        EXPECT_FLOAT_EQ(cam.orthographic_size, c.expected);
        // The bounds' centre (4.5, -0.5) now sits under the camera's centre.
        ExpectNear(f.controller->RootTransform().position(), {3 - 4.5f, 4 + 0.5f, 0});
    }
}

TEST(PuzzleFramingCamera, AlignCentredUsesTheMainCameraOrLogs) {
    PuzzleFixture f(FixtureOptions{.gauge = false});
    {
        // No camera has been made yet, so the search for the main one comes up empty and the call
        // can only log.
        engine::LogCapture log;
        f.controller->AlignWithCameraCenter(nullptr, true);
        EXPECT_TRUE(log.contains(LogLevel::Info, "Please ensure that <i>_camera</i> exists"));
    }
    // A depth other than 0 shows that the root's z is reset. Here the root itself lands on the
    // camera's x and y, (2, -1), without the correction for the bounds' centre used in the
    // uncentred case.
    f.controller->RootTransform().set_position({0, 0, 7});
    MakeCamera(f, {2, -1, -10});
    f.controller->AlignWithCameraCenter(nullptr, true);
    ExpectNear(f.controller->RootTransform().position(), {2, -1, 0});
}

TEST(PuzzleFramingCamera, FitToScreenMeetsTheRightAndTopEdges) {
    PuzzleFixture f(FixtureOptions{.cols = 6, .rows = 4, .gauge = false});
    auto& cam = MakeCamera(f, {0, 0, -10});
    f.controller->FitToScreen(&cam, ScreenAnchor::None);
    ExpectNear(cam.transform().position(), {0, 0, -10}, "None does nothing");
    f.controller->FitToScreen(nullptr, ScreenAnchor::TopLeft);  // no camera: nothing

    f.controller->FitToScreen(&cam, ScreenAnchor::TopLeft);
    const engine::Bounds& b = f.controller->puzzleBounds;
    // Viewport coordinates run from 0 to 1 across the view, so the corner at (1, 1) is its top
    // right.
    const Vector3 v = cam.world_to_viewport_point(b.max());
    EXPECT_NEAR(v.x, 1.0f, 1e-4f) << "right edge meets the view's";
    EXPECT_NEAR(v.y, 1.0f, 1e-4f) << "top edge meets the view's";
    // Centred sideways with the right edge touching means that the view is exactly as wide as the
    // puzzle, 6 units. Vertically only the top edge is matched.
    EXPECT_NEAR(cam.transform().position().x, b.center.x, 1e-4f);
    EXPECT_NEAR(cam.transform().position().z, -10, 1e-4f);
}

TEST(PuzzleFramingCamera, FitToScreenLeavesEmptyBoundsAlone) {
    // Without Prepare the bounds were never computed, so there is no size to fit and both the
    // camera's position and its size must stay.
    PuzzleFixture f(FixtureOptions{.gauge = false, .prepare = false});
    auto& cam = MakeCamera(f, {1, 2, -10});
    f.controller->FitToScreen(&cam, ScreenAnchor::Center);
    ExpectNear(cam.transform().position(), {1, 2, -10});
    EXPECT_FLOAT_EQ(cam.orthographic_size, 5);
}
