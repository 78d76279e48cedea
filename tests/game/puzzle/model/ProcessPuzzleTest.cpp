/*
 * Plays the puzzle through whole frames with a scripted pointer and compares the state that
 * ProcessPuzzle returns with the transforms, counts, gauge and haptics it leaves behind. A typical
 * body builds a PlayFixture, scatters the pieces, arranges the case, then presses, moves and
 * releases; a pointer change takes effect in the next Frame(), whose result is the state of that
 * step. Scattering moves all the pieces, so it comes before positions and counts set by hand. Time
 * is counted in frames of 1/64 s: 7 frames pass the pick-up delay of a tenth of a second, and 26
 * pass the 0.4 s gauge tween. Drags, drops and input modes run from tables, while groups,
 * completion and the tutorial have their own bodies.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>

#include "engine/core/log.hpp"
#include "engine/services/services.hpp"
#include "engine/storage/save_data.hpp"
#include "game/flow/GameManager.hpp"
#include "game/flow/screens/FingerGuide.hpp"
#include "tests/game/puzzle/model/PlayFixture.hpp"

using namespace engine;
using puzzle_test::FixtureOptions;
using puzzle_test::PlayFixture;

namespace {

// Grid ids of the 3x3 board:  0 1 2 / 3 4 5 / 6 7 8 ; piece (c, r) is solved at (c, -r).

void ExpectNearXY(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    // Depth is left out on purpose of the name: a dragged or dropped piece changes z by its own
    // rules, so tests that care about z check it separately.
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

// Gives the turn about z as a signed angle, so 270 comes back as -90 and 180 stays 180. Expected
// values have to be written in that form.
float TurnOf(const Transform& t) {
    const float z = t.rotation().z_angle();
    return z > 180 ? z - 360 : z;
}

// Records, at each pulse, what the model had counted so far.
class ProbeHaptics final : public Haptics {
public:
    // Runs inside play(), while the drop is still being processed, so it can read the model
    // halfway through a step. Left empty, the probe just records.
    std::function<void()> onPlay;
    std::vector<HapticPreset> presets;
    void play(HapticPreset preset) override {
        presets.push_back(preset);
        if (onPlay) onPlay();
    }
};

}  // namespace

// ---------------------------------------------------------------- pick-up and drag

TEST(ProcessPuzzlePickUp, APressWithinATenthOfASecondOfThePreviousPickUpIsLost) {
    // DragAndDrop takes three frames: press, move, release. The pick-up is in the first, so the
    // press that follows comes 3/64 s (0.047 s) after it, less than the 0.1 s delay.
    PlayFixture p;
    p.ScatterInARow();
    ASSERT_EQ(p.DragAndDrop(0, {-3, 3, 0}), PuzzleState::DropPiece);  // picked up two frames ago

    // Third frame after the pick-up: still inside the delay.
    p.PressOn(1);
    EXPECT_EQ(p.Frame(), PuzzleState::None);
    // -1 stands for no piece held.
    EXPECT_EQ(p.c().currentPiece, -1);
    // Holding on past the delay picks nothing: only the frame a press begins can pick.
    p.Frames(6);
    // Now 9/64 s (0.14 s) have passed since the pick-up, so the delay is over and the lack of a
    // fresh press is what keeps the piece from being taken.
    EXPECT_EQ(p.c().currentPiece, -1);
    EXPECT_EQ(p.t(1).position(), PlayFixture::Away(1));

    // The release needs a frame of its own; without it the next PressOn would continue the old
    // press instead of beginning a new one.
    p.Release();
    p.Frame();
    p.PressOn(1);
    EXPECT_EQ(p.Frame(), PuzzleState::DragPiece);
    EXPECT_EQ(p.c().currentPiece, 1);
}

TEST(ProcessPuzzlePickUp, APressOnNoPieceOrWithoutAMainCameraPicksNothing) {
    PlayFixture p;
    p.ScatterInARow();
    // The scattered row lies at y = 6, far from this point, so the press meets no collider.
    p.PressAt({-3, -8, 0});
    EXPECT_EQ(p.Frame(), PuzzleState::None);
    EXPECT_EQ(p.c().currentPiece, -1);
    p.Release();
    p.Frame();

    // The fixture keeps its own camera pointer, so PressOn can still work out a screen point. The
    // driver looks for the main camera instead and passes the zero vector when there is none.
    p.camera->object().set_tag("Untagged");
    p.PressOn(2);
    EXPECT_EQ(p.Frame(), PuzzleState::None);
    EXPECT_EQ(p.c().currentPiece, -1);
}

namespace {

// One way of holding a piece. The expected shift is piece position minus pointer position: a grab
// 0.25 right of and 0.125 above the centre gives (-0.25, -0.125) when the grip is kept, and a
// finger adds 0.5 to y, giving 0.375.
struct DragCase {
    const char* name;
    bool centered;
    bool touch;
    Vector3 expectedShift;  // of the piece from the pointer
};

// GoogleTest finds this overload by argument lookup and prints the case name in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const DragCase& c, std::ostream* os) { *os << c.name; }

class DragTable : public ::testing::TestWithParam<DragCase> {};

}  // namespace

TEST_P(DragTable, TheHeldPieceFollowsThePointerAtTheHeldDepth) {
    const DragCase& k = GetParam();
    PlayFixture p;
    p.c().centerDraggedPiece = k.centered;
    p.ScatterInARow();
    // Away(4) is (1, 6, 0), so the grab is at (1.25, 6.125): off centre, yet still on the piece,
    // which lets the centred and the kept grip give different results.
    const Vector3 grab = PlayFixture::Away(4) + Vector3{0.25f, 0.125f, 0};
    if (k.touch) {
        p.pointer->touch_begin(0, p.Screen(grab));
    } else {
        p.PressAt(grab);
    }
    // DragPiece marks the frame of the pick-up; the carrying frames below return None although the
    // piece moves.
    EXPECT_EQ(p.Frame(), PuzzleState::DragPiece);

    // Two targets in different directions show that the shift stays the same during the carry and
    // does not build up from frame to frame.
    for (const Vector3 to : {Vector3{-2, -4, 0}, Vector3{3, 2.5f, 0}}) {
        if (k.touch) {
            p.pointer->touch_move(0, p.Screen(to));
        } else {
            p.MoveTo(to);
        }
        EXPECT_EQ(p.Frame(), PuzzleState::None);
        const Vector3 at = p.t(4).position();
        // The tolerance is wider than the default because the target goes through screen
        // coordinates and back.
        ExpectNearXY(at, to + k.expectedShift, 1e-3f);
        EXPECT_EQ(at.z, -289.0f);
    }
}

// The last argument turns the case name into the test name, so names must be unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(
    ProcessPuzzleDrag, DragTable,
    ::testing::Values(DragCase{"CentredUnderTheMouse", true, false, {0, 0, 0}},
                      DragCase{"KeepsWhereTheMouseTookIt", false, false, {-0.25f, -0.125f, 0}},
                      // Half a piece height above the finger.
                      DragCase{"CentredAboveTheFinger", true, true, {0, 0.5f, 0}},
                      DragCase{"KeepsWhereTheFingerTookItShownAbove", false, true, {-0.25f, 0.375f, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- single-piece drops

namespace {

// One drop of piece 4, which is either loose or already counted as placed. The remaining count can
// go down (9 to 8), up again when a placed piece is taken away (8 to 9), or stay the same.
struct DropCase {
    const char* name;
    bool countedBefore;
    bool placed;
    PuzzleState result;
    int remainingAfter;  // of 9, with 9 or 8 before
    bool embeddedAfter;
};

void PrintTo(const DropCase& c, std::ostream* os) { *os << c.name; }

class DropTable : public ::testing::TestWithParam<DropCase> {};

}  // namespace

TEST_P(DropTable, TheDropCountsThePieceAndTweensTheGauge) {
    const DropCase& k = GetParam();
    PlayFixture p;
    auto probe = std::make_shared<ProbeHaptics>();
    // Starts at a value no count can have, so a pulse that does not come is told apart from one
    // that comes at the wrong moment.
    int countedAtPulse = -1;
    probe->onPlay = [&] { countedAtPulse = p.c().remainingPieces(); };
    // Set after the fixture is built, because the fixture brings its own service doubles. The
    // callback refers to locals of this body, so it may run only while the body does.
    Services::set_haptics(probe);

    p.ScatterInARow();
    // The flag on the piece, both counters and the gauge describe the same situation and are set
    // together. With 8 remaining the gauge starts at 1 - 8/9, about 0.111; with 9 it starts at 0.
    const int before = k.countedBefore ? 8 : 9;
    p.piece(4).isEmbedded = k.countedBefore;
    p.c()._temporaryRemainPiece = before;
    p.c()._previouseRemainCount = before;
    p.f.gauge->set_fill_amount(1.0f - static_cast<float>(before) / 9.0f);

    // The near target misses by (0.3, -0.2), about 0.36 units, which still counts as placed. The
    // far one misses by 1.5.
    const Vector3 to = k.placed ? p.Solved(4) + Vector3{0.3f, -0.2f, 0} : p.Solved(4) + Vector3{1.5f, 0, 0};
    EXPECT_EQ(p.DragAndDrop(4, to), k.result);
    // An ordinary drop result is also stored in the controller, unlike the PuzzleAssembled result,
    // which is only returned.
    EXPECT_EQ(p.c().state, k.result);
    EXPECT_EQ(p.c().remainingPieces(), k.remainingAfter);
    EXPECT_EQ(p.piece(4).isEmbedded, k.embeddedAfter);
    EXPECT_EQ(p.c().currentPiece, -1);
    EXPECT_FALSE(p.c().currentObject);

    // One light pulse, played before the piece was judged.
    EXPECT_EQ(probe->presets, (std::vector<HapticPreset>{HapticPreset::LightImpact}));
    // The pulse sees the old count even in the cases where the drop goes on to change it.
    EXPECT_EQ(countedAtPulse, before);

    // The gauge goes from the old count to the new one in 0.4 s (the drop frame counts).
    const float fillBefore = 1.0f - static_cast<float>(before) / 9.0f;
    // For 9 to 8 the fill goes from 0 to about 0.111; for 8 to 9 it runs the same way backwards.
    const float fillAfter = 1.0f - static_cast<float>(k.remainingAfter) / 9.0f;
    p.Frames(24);  // 25/64 s into the tween
    const float midway = p.f.gauge->fill_amount();
    // With a changed count, the fill must have left its start and not yet reached its end. The
    // margin to the end is the smaller one because less than 0.01 s of the tween is left.
    if (before != k.remainingAfter) {
        EXPECT_GT(std::fabs(midway - fillBefore), 1e-3f);
        EXPECT_GT(std::fabs(midway - fillAfter), 1e-5f);
        // Both comparisons must agree, which rules out overshoot for a rising and for a falling
        // gauge.
        EXPECT_EQ(midway < fillAfter, fillBefore < fillAfter);
    } else {
        EXPECT_FLOAT_EQ(midway, fillAfter);
    }
    // The drop frame, the 24 above and this one make 26/64 s, about 0.406 s, the first frame past
    // the 0.4 s tween.
    p.Frame();  // 26/64 s
    EXPECT_FLOAT_EQ(p.f.gauge->fill_amount(), fillAfter);

    // Gives the piece's own move home time to end; 46 frames, about 0.72 s, have then run since
    // the drop, counting the drop frame.
    p.Frames(20);
    if (k.placed) {
        // Home, and showing the assembled material.
        EXPECT_EQ(p.t(4).local_position(), p.piece(4).startPosition);
        // The material is checked after the move has ended, not in the drop frame.
        EXPECT_EQ(p.piece(4).renderer->material(), p.c().pieceMaterial_assembled);
    } else {
        // Where it was dropped, at the first drop depth.
        ExpectNearXY(p.t(4).position(), to, 1e-3f);
        EXPECT_FLOAT_EQ(p.t(4).position().z, -5.6f);
    }
}

// The four cases pair a loose or a counted piece with a near or a far target, so each change of
// the count, and each lack of change, appears once.
INSTANTIATE_TEST_SUITE_P(
    ProcessPuzzleDrop, DropTable,
    ::testing::Values(DropCase{"NewlyPlaced", false, true, PuzzleState::ReturnPiece, 8, true},
                      DropCase{"DroppedElsewhere", false, false, PuzzleState::DropPiece, 9, false},
                      DropCase{"PlacedPieceDroppedElsewhere", true, false, PuzzleState::DropPiece, 9, false},
                      DropCase{"PlacedPiecePlacedAgain", true, true, PuzzleState::ReturnPiece, 8, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ProcessPuzzleDrop, TheDropThatCountsTheLastPieceCompletesThePuzzle) {
    PlayFixture p;
    p.ScatterInARow();
    // Marks all pieces but 7 as placed without playing eight drops. The two counters below have to
    // say 1 to match these flags.
    for (int id = 0; id < 9; ++id) p.piece(id).isEmbedded = id != 7;
    p.c()._temporaryRemainPiece = 1;
    p.c()._previouseRemainCount = 1;

    EXPECT_EQ(p.DragAndDrop(7, p.Solved(7)), PuzzleState::ReturnPiece);
    EXPECT_EQ(p.c().remainingPieces(), 0);
    EXPECT_TRUE(p.c().movedPieces.empty());

    // The next step reports it without storing it, and takes no more input.
    EXPECT_EQ(p.Frame(), PuzzleState::PuzzleAssembled);
    // Code that reads the stored state still sees the last drop here; completion is known from the
    // return value.
    EXPECT_EQ(p.c().state, PuzzleState::ReturnPiece);
    p.PressOn(3);
    EXPECT_EQ(p.Frame(), PuzzleState::PuzzleAssembled);
    EXPECT_EQ(p.c().currentPiece, -1);

    // About 0.47 s, enough for the 0.4 s gauge tween to reach full.
    p.Frames(30);
    EXPECT_FLOAT_EQ(p.f.gauge->fill_amount(), 1.0f);
}

// Each drop lowers z by another 0.6: -5.6, -6.2, -6.8. The camera stands at z = -20, so a lower z
// is nearer and the latest piece lies on top.
TEST(ProcessPuzzleDrop, EachDropLiesNearerThanTheOneBefore) {
    PlayFixture p;
    p.ScatterInARow();
    for (int drop = 1; drop <= 3; ++drop) {
        const Vector3 to{-3.0f + 2.0f * static_cast<float>(drop), -6, 0};
        ASSERT_EQ(p.DragAndDrop(drop, to), PuzzleState::DropPiece);
        EXPECT_FLOAT_EQ(p.t(drop).position().z, -0.5f * (10.0f + 1.2f * static_cast<float>(drop)));
        // Without this wait the next press would fall inside the pick-up delay and be lost.
        p.WaitPickUpDelay();
    }
}

// ---------------------------------------------------------------- groups

namespace {

// Scatters the board, then joins pieces 0 and 1 side by side below it; the group, or none
// when the join failed.
Ref<SceneObject> ScatterAndGroupTheFirstPair(PlayFixture& p) {
    // Scattering first puts the whole board among the moved pieces; the two pieces below are then
    // set one unit apart, the same distance as in the solved picture.
    p.ScatterInARow();
    p.t(0).set_position({-3, -6, 0});
    p.t(1).set_position({-2, -6, 0});
    if (!PuzzlePieceGroup::MergeGroupsOrPieces(p.piece(1), p.piece(0), p.c())) return nullptr;
    // Called after the merge, so the list is made with the pair already joined.
    p.c().CreateUngroupedPiecesList();
    // Both pieces now hang under the group object. The returned Ref turns false once that object
    // is destroyed, which the callers use to see a group go.
    return &p.t(1).parent()->object();
}

}  // namespace

TEST(ProcessPuzzleGroups, AGroupDroppedInItsPlaceDissolvesAndItsMembersGoHome) {
    PlayFixture p(FixtureOptions{.groups = true});
    const Ref<SceneObject> group = ScatterAndGroupTheFirstPair(p);
    ASSERT_TRUE(group);
    const int remaining = p.c().remainingPieces();

    // A group is held by its own position: the middle of its two members.
    EXPECT_EQ(p.DragAndDrop(0, p.Solved(0) + Vector3{0.5f + 0.2f, 0.1f, 0}), PuzzleState::ReturnPiece);
    // The members are back under the root already in the drop frame, while the group object is
    // looked for only after more frames.
    EXPECT_EQ(p.t(0).parent(), &p.f.root->transform());
    EXPECT_EQ(p.t(1).parent(), &p.f.root->transform());
    // The group drop leaves the remaining count as it was and gives no haptic pulse, unlike the
    // drop of a single piece.
    EXPECT_EQ(p.c().remainingPieces(), remaining);
    EXPECT_TRUE(p.services.haptics->pulses().empty());
    p.Frames(30);
    EXPECT_FALSE(group);
    EXPECT_EQ(p.t(0).local_position(), p.piece(0).startPosition);
    EXPECT_EQ(p.t(1).local_position(), p.piece(1).startPosition);
    // The members' moves home emptied the gauge, and no group drop draws it again.
    EXPECT_FLOAT_EQ(p.f.gauge->fill_amount(), 0.0f);
}

// Prepare is public: a second one on a grouped puzzle must leave no group or list pointing
// at the records it replaces, and the drops that follow work on the new ones.
TEST(ProcessPuzzleGroups, ASecondPrepareDissolvesTheGroupsAndLaterDropsUseTheNewRecords) {
    PlayFixture p(FixtureOptions{.groups = true});
    const Ref<SceneObject> oldGroup = ScatterAndGroupTheFirstPair(p);
    ASSERT_TRUE(oldGroup);
    // Taken before Prepare, to show that leaving the group does not shift the piece in the world.
    const Vector3 at0 = p.t(0).position();

    p.c().Prepare();

    // Every piece is loose again, under the root in id order, and counts as ungrouped.
    Transform& root = p.f.root->transform();
    ASSERT_EQ(p.c().pieces.size(), 9u);
    ASSERT_EQ(root.child_count(), 9);
    for (int id = 0; id < 9; ++id) {
        // Child order matters as well as parentage: piece id and child index must agree, although
        // the pair had been moved out of the root.
        EXPECT_EQ(&p.t(id), &root.child(id)) << id;
        EXPECT_EQ(&p.t(id).object(), p.f.pieceObjects[static_cast<std::size_t>(id)]) << id;
    }
    ExpectNearXY(p.t(0).position(), at0);
    EXPECT_TRUE(p.c().overlappedPieces.empty());
    EXPECT_EQ(p.c().ungroupedPieces, p.c().movedPieces);
    // The old group object is expected to be gone after one more frame, not straight after
    // Prepare.
    p.Frame();
    EXPECT_FALSE(oldGroup);

    // The joined pair is a loose piece now; it can be carried off, joined again as a new
    // group, and that group carried and dropped.
    EXPECT_EQ(p.DragAndDrop(0, {-3, 2, 0}), PuzzleState::DropPiece);
    EXPECT_EQ(p.t(0).parent(), &root);
    EXPECT_EQ(p.t(1).parent(), &root);
    p.WaitPickUpDelay();
    // The solved offset from piece 1 to piece 0 is (-1, 0). This drop misses it by (0.05, 0.1),
    // close enough to join.
    p.DragAndDrop(0, p.t(1).position() + Vector3{-0.95f, 0.1f, 0});
    ASSERT_NE(p.t(0).parent(), &root);
    const auto* group = p.t(0).parent()->object().get_component<PuzzlePieceGroup>();
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->puzzlePieces.size(), 2u);
    // Compares addresses, not ids, so a group that still held pointers to the replaced records
    // would fail here.
    for (const PuzzlePiece* m : group->puzzlePieces) EXPECT_TRUE(m == &p.piece(0) || m == &p.piece(1));
    p.WaitPickUpDelay();
    EXPECT_EQ(p.DragAndDrop(1, {3, 2, 0}), PuzzleState::DropPiece);
    // Piece 1 was pressed, but the group's centre is what arrives at the pointer.
    ExpectNearXY(group->transform().position(), {3, 2, 0}, 1e-3f);
}

// The button stays down across Prepare. With the hold cleared, moving on is not a new press and
// picks nothing, and the later release has nothing to drop, so it returns None.
TEST(ProcessPuzzleGroups, APrepareWhileAGroupIsHeldLetsItGo) {
    PlayFixture p(FixtureOptions{.groups = true});
    ASSERT_TRUE(ScatterAndGroupTheFirstPair(p));
    p.PressOn(0);
    EXPECT_EQ(p.Frame(), PuzzleState::DragPiece);
    ASSERT_TRUE(p.c().currentGroup);

    p.c().Prepare();
    EXPECT_FALSE(p.c().currentObject);
    EXPECT_EQ(p.c().currentPiece, -1);
    p.MoveTo({2, 2, 0});
    p.Frame();
    p.Release();
    EXPECT_EQ(p.Frame(), PuzzleState::None);
    EXPECT_EQ(p.t(0).parent(), &p.f.root->transform());
}

TEST(ProcessPuzzleGroups, AGroupDroppedOnALooseNeighbourTakesItInWithoutMoving) {
    PlayFixture p(FixtureOptions{.groups = true});
    p.ScatterInARow();
    p.t(0).set_position({-3, -6, 0});
    p.t(1).set_position({-2, -6, 0});
    // The pair is centred at x = -2.5, with its members half a unit to either side.
    ASSERT_TRUE(PuzzlePieceGroup::MergeGroupsOrPieces(p.piece(0), p.piece(1), p.c()));
    const Vector3 loose{2, -6, 0};
    p.t(2).set_position(loose);
    p.c().CreateUngroupedPiecesList();
    // Read after the merge, when the parent is the group and no longer the root.
    Transform* group = p.t(0).parent();

    // The group is held by its origin, the middle of its members: piece 1 comes to touch 2.
    const Vector3 to = loose + Vector3{-1.45f, 0.2f, 0};
    // The group's centre goes to (0.55, -5.8), which puts piece 1 at (1.05, -5.8). Piece 2 at (2,
    // -6) is then (0.05, 0.2) away from its exact offset of (1, 0), near enough to be taken in.
    EXPECT_EQ(p.DragAndDrop(1, to), PuzzleState::DropPiece);
    EXPECT_EQ(p.t(2).parent(), group);
    // The loose piece moved into register with the group, not the other way round.
    ExpectNearXY(p.t(2).position(), p.t(1).position() + Vector3{1, 0, 0});
    ExpectNearXY(p.t(1).position(), to + Vector3{0.5f, 0, 0}, 1e-3f);
    // A piece taken into a group has to leave the ungrouped list in the same drop.
    EXPECT_EQ(std::count(p.c().ungroupedPieces.begin(), p.c().ungroupedPieces.end(), 2), 0);
    EXPECT_TRUE(p.services.haptics->pulses().empty());
}

// Pieces 3, 4 and 5 form the middle row of the board, one unit apart when solved. The drop at x =
// -2.05 lies 0.95 from each neighbour, so both are within reach at once.
TEST(ProcessPuzzleGroups, APieceDroppedOverTwoNeighboursJoinsBoth) {
    PlayFixture p(FixtureOptions{.groups = true});
    p.ScatterInARow();
    const Vector3 left{-3, -6, 0};
    p.t(3).set_position(left);
    p.t(5).set_position(left + Vector3{1.9f, 0, 0});  // a little short of its register
    p.c().CreateUngroupedPiecesList();

    // The drop lies at depth -5.6, the neighbours at 0: they touch in x and y only.
    EXPECT_EQ(p.DragAndDrop(4, left + Vector3{0.95f, 0.05f, 0}), PuzzleState::DropPiece);
    ASSERT_NE(p.t(4).parent(), &p.f.root->transform());
    const auto* group = p.t(4).parent()->object().get_component<PuzzlePieceGroup>();
    ASSERT_NE(group, nullptr);
    std::vector<int> members;
    for (PuzzlePiece* m : group->puzzlePieces) members.push_back(p.c().GetPieceId(*m));
    // The order shows how the group grew: the dropped piece, the neighbour it joined first, then
    // the second one.
    EXPECT_EQ(members, (std::vector<int>{4, 3, 5}));
    // The dropped piece went to the first neighbour, the second one came to the group.
    ExpectNearXY(p.t(3).position(), left);
    // Piece 4 shifts 0.05 to line up with piece 3, and piece 5 shifts 0.1, from 1.9 to 2 units
    // from piece 3. Piece 3 stays where it was.
    ExpectNearXY(p.t(4).position(), left + Vector3{1, 0, 0});
    ExpectNearXY(p.t(5).position(), left + Vector3{2, 0, 0});
    for (const int id : {3, 4, 5})
        EXPECT_EQ(std::count(p.c().ungroupedPieces.begin(), p.c().ungroupedPieces.end(), id), 0) << id;
    // Two joins in one drop still give a single pulse, because a single piece was dropped.
    EXPECT_EQ(p.services.haptics->pulses().size(), 1u);
}

TEST(ProcessPuzzleGroups, APlacedPieceJustJoinedToAGroupLandsOnItsSolvedPlace) {
    PlayFixture p(FixtureOptions{.groups = true});
    // Moves the root off the origin, so that world and local positions differ and mixing them up
    // would show. Piece 2 is then solved at (2.5, 0.25) in the world.
    p.f.root->transform().set_position({0.5f, 0.25f, 0});
    p.ScatterInARow();
    // The pair lies 0.3 to the right of its place. Piece 2 takes on the same error when it joins,
    // and 0.3 is still near enough to count as placed.
    const Vector3 off{0.3f, 0, 0};
    p.t(0).set_position(p.Solved(0) + off);
    p.t(1).set_position(p.Solved(1) + off);
    ASSERT_TRUE(PuzzlePieceGroup::MergeGroupsOrPieces(p.piece(0), p.piece(1), p.c()));
    p.c().CreateUngroupedPiecesList();
    Transform* group = p.t(0).parent();

    // Piece 2 joins the group next to piece 1, and there it is within reach of its place.
    EXPECT_EQ(p.DragAndDrop(2, p.Solved(2) + off + Vector3{-0.05f, 0.05f, 0}), PuzzleState::ReturnPiece);
    EXPECT_EQ(p.t(2).parent(), group);
    // Piece 2 alone is counted, 9 to 8; its two companions in the group are not, though they are
    // equally close to their places.
    EXPECT_EQ(p.c().remainingPieces(), 8);
    EXPECT_TRUE(p.piece(2).isEmbedded);
    p.Frames(30);
    // The piece ends 0.3 left of where the join had put it, out of line with its group, yet it
    // stays a child of that group.
    ExpectNearXY(p.t(2).position(), p.Solved(2));
    EXPECT_EQ(p.t(2).parent(), group);
    EXPECT_EQ(p.t(2).local_position().z, -0.0001f);
    EXPECT_EQ(p.piece(2).renderer->material(), p.c().pieceMaterial_assembled);
}

// ---------------------------------------------------------------- modes

namespace {

enum class Act { PressOn, PressAt, MoveTo, Release, Wait, Turn };

// One action followed by a number of frames. By default that is a single frame expected to return
// None; with more frames, the results before the last are not checked. Turn carries its rotation
// input in at.x.
struct Step {
    Act act;
    int piece = -1;
    Vector3 at{};
    PuzzleState expected = PuzzleState::None;  // of the last frame of the step
    int frames = 1;
};

// The setup switches the modes on before the scatter, the steps run in order, and the check looks
// at the board after the last frame.
struct ModeCase {
    const char* name;
    std::function<void(PuzzleController&)> setup;
    std::vector<Step> steps;
    std::function<void(PlayFixture&)> check;
};

void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }

class ModeTable : public ::testing::TestWithParam<ModeCase> {};

const Vector3 kCarryTo{-1, -5, 0};
const Vector3 kDropAt{2, -6, 0};

}  // namespace

TEST_P(ModeTable, PlaysItsScript) {
    const ModeCase& k = GetParam();
    PlayFixture p;
    k.setup(p.c());
    p.ScatterInARow();
    for (std::size_t i = 0; i < k.steps.size(); ++i) {
        const Step& s = k.steps[i];
        // The action is applied before the frames of its step, so the first of them already sees
        // it.
        switch (s.act) {
            case Act::PressOn: p.PressOn(s.piece); break;
            case Act::PressAt: p.PressAt(s.at); break;
            case Act::MoveTo: p.MoveTo(s.at); break;
            case Act::Release: p.Release(); break;
            // The driver passes this value on in each frame until another Turn changes it, so
            // turning goes on through later steps.
            case Act::Turn: p.driver->rotation = s.at.x; break;
            case Act::Wait: break;
        }
        PuzzleState last = PuzzleState::None;
        for (int n = 0; n < s.frames; ++n) last = p.Frame();
        // A mismatch does not stop the script; the step index tells where it first went wrong.
        EXPECT_EQ(last, s.expected) << "step " << i;
    }
    k.check(p);
}

INSTANTIATE_TEST_SUITE_P(
    ProcessPuzzleModes, ModeTable,
    ::testing::Values(
        ModeCase{"SwapExchangesTheSelectedPieceWithTheNextOnePressed",
                 [](PuzzleController& c) { c.swapPuzzleMode = true; },
                 {{Act::PressOn, 0, {}, PuzzleState::DragPiece},
                  {Act::Release},
                  {Act::PressAt, -1, {-3, -8, 0}},  // empty space keeps the selection
                  {Act::Release, -1, {}, PuzzleState::None, 7},
                  {Act::PressOn, 8, {}, PuzzleState::DropPiece},
                  {Act::Release, -1, {}, PuzzleState::None, 30}},
                 [](PlayFixture& p) {
                     // The two pieces trade the ends of the row, x = -4 and x = 6, after 30 frames
                     // for their moves.
                     EXPECT_EQ(p.t(0).local_position(), PlayFixture::Away(8));
                     EXPECT_EQ(p.t(8).local_position(), PlayFixture::Away(0));
                     EXPECT_EQ(p.c().currentPiece, -1);
                     EXPECT_EQ(p.c().dragOffsetZ, 10.0f);
                     EXPECT_TRUE(p.services.haptics->pulses().empty());
                 }},
        ModeCase{"SwapSelectionDoesNotMoveThePiece",
                 [](PuzzleController& c) { c.swapPuzzleMode = true; },
                 {{Act::PressOn, 3, {}, PuzzleState::DragPiece},
                  {Act::MoveTo, -1, kCarryTo},
                  {Act::Release, -1, {}, PuzzleState::None, 8},
                  {Act::PressOn, 3}},  // the selected piece again: no swap
                 [](PlayFixture& p) {
                     // The pointer moved away with the button down, yet the piece stayed: in this
                     // mode a press selects and does not carry.
                     EXPECT_EQ(p.t(3).position(), PlayFixture::Away(3));
                     EXPECT_EQ(p.c().currentPiece, 3);
                     EXPECT_EQ(p.c().state, PuzzleState::None);
                 }},
        ModeCase{"TapToCarryFollowsWhileReleasedAndDropsAtTheNextPress",
                 [](PuzzleController& c) { c.alternativeDragging = true; },
                 {{Act::PressOn, 4, {}, PuzzleState::DragPiece},
                  {Act::Release, -1, {}, PuzzleState::None, 3},
                  {Act::MoveTo, -1, kCarryTo, PuzzleState::None, 8},
                  {Act::PressAt, -1, kDropAt, PuzzleState::DropPiece}},
                 [](PlayFixture& p) {
                     // The pointer jumps from the carry position to the drop point in the very
                     // frame of the press, and the piece lands at the new point.
                     ExpectNearXY(p.t(4).position(), kDropAt, 1e-3f);
                     EXPECT_FLOAT_EQ(p.t(4).position().z, -5.6f);
                     EXPECT_EQ(p.c().currentPiece, -1);
                 }},
        ModeCase{"TapToCarryDropsAtOnceWhenThePickUpPressOutlastsTheDelay",
                 [](PuzzleController& c) { c.alternativeDragging = true; },
                 {{Act::PressOn, 4, {}, PuzzleState::DragPiece},
                  {Act::MoveTo, -1, kCarryTo, PuzzleState::None, 6},
                  {Act::Wait, -1, {}, PuzzleState::DropPiece}},  // 7/64 s after the pick-up
                 [](PlayFixture& p) { ExpectNearXY(p.t(4).position(), kCarryTo, 1e-3f); }},
        ModeCase{"GradualTurningStepsAtOnceThenEveryQuarterSecond",
                 [](PuzzleController& c) {
                     // A quarter second is exactly 16 frames, and the 16th after a step still
                     // returns None; the next step comes on the 17th. Three steps make 270
                     // degrees, which TurnOf gives as -90.
                     c.randomizeRotation = true;
                     c.gradualRotation = true;
                 },
                 {{Act::Turn, -1, {1, 0, 0}},
                  {Act::PressOn, 4, {}, PuzzleState::RotatePiece},
                  {Act::Release, -1, {}, PuzzleState::None, 16},  // turning input still holds it
                  {Act::Wait, -1, {}, PuzzleState::RotatePiece},
                  {Act::Turn, -1, {-0.25f, 0, 0}, PuzzleState::None, 16},
                  {Act::Wait, -1, {}, PuzzleState::RotatePiece}},
                 [](PlayFixture& p) {
                     // Three steps of 90 whatever the size or sign of the input.
                     EXPECT_NEAR(TurnOf(p.t(4)), -90.0f, 1e-3f);
                     // The button was let go long before, but nonzero turning input keeps the
                     // piece held.
                     EXPECT_EQ(p.c().currentPiece, 4);
                 }},
        ModeCase{"ContinuousTurningFollowsTheInputAndFrameTime",
                 [](PuzzleController& c) { c.randomizeRotation = true; },
                 {{Act::Turn, -1, {2, 0, 0}},
                  {Act::PressOn, 4, {}, PuzzleState::RotatePiece},
                  {Act::Release, -1, {}, PuzzleState::RotatePiece, 7}},
                 [](PlayFixture& p) {
                     // 8 frames of 2 x 90 degrees per second.
                     EXPECT_NEAR(TurnOf(p.t(4)), 8 * 2 * 90 / 64.0f, 1e-3f);
                 }}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- tutorial

TEST(ProcessPuzzleTutorial, TheFirstDropEndsTheHandAndSavesTheFlag) {
    // The second argument starts the tutorial as not completed, which the drop below has to
    // change.
    PlayFixture p({}, false);
    auto& hand = p.f.h.object("Hand");
    hand.add_component<SpriteRenderer>();
    auto& guide = hand.add_component<FingerGuide>();
    // Runs a frame with the new hand in the scene before its position is set, and the check below
    // shows that this alone does not complete the tutorial.
    p.Frame();
    ASSERT_FALSE(SettingManager::IsTutorialCompleted.value());
    guide.SetDefaultFingerPosition({-2, 3, 0});
    // 70 frames are about 1.09 s. The tween must be active before the drop, or the check that the
    // drop ends it would prove nothing.
    p.Frames(70);  // the hand's movement is under way
    ASSERT_TRUE(guide.GuideTween.active());

    p.ScatterInARow();
    EXPECT_EQ(p.DragAndDrop(4, {2, -6, 0}), PuzzleState::DropPiece);
    EXPECT_FALSE(guide.GuideTween.active());
    // Ended at once at the end of its movement.
    EXPECT_LT((hand.transform().position() - guide._boardCenterPosition).magnitude(), 1e-5f);
    // The flag is checked in memory and in the saved data. The load falls back to false, so a key
    // that was not written fails the test.
    EXPECT_TRUE(SettingManager::IsTutorialCompleted.value());
    EXPECT_TRUE(SaveData::instance().load<bool>(GameManager::TutorialKey, false));
}

TEST(ProcessPuzzleTutorial, WithoutAHandTheDropStillCompletes) {
    PlayFixture p({}, false);
    p.ScatterInARow();
    // The capture has to exist before the drop, since the message is logged during it.
    LogCapture log;
    EXPECT_EQ(p.DragAndDrop(4, p.Solved(4)), PuzzleState::ReturnPiece);
    EXPECT_TRUE(log.contains("FingerGuide is nothing."));
    EXPECT_EQ(p.c().remainingPieces(), 8);
    // With no hand in the scene the drop is counted as usual, but the tutorial stays open.
    EXPECT_FALSE(SettingManager::IsTutorialCompleted.value());
}
