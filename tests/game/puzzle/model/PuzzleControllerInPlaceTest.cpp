/*
 * Checks when a piece counts as home and when a whole puzzle counts as finished. Each test builds
 * a prepared puzzle of two pieces, alters transforms, settings or the controller's lists directly,
 * and then asks the controller for its verdict. No frames are run after the setup, so the answers
 * must follow from the state at that moment. The table covers the tolerances, and the single tests
 * cover nested parents, bad ids and groups.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "tests/game/puzzle/model/PuzzleFixture.hpp"

using namespace engine;
using puzzle_test::PuzzleFixture;

namespace {

struct InPlaceCase {
    // Doubles as the test's name suffix, so it must be unique in the table and hold no spaces.
    const char* name;
    Vector3 offset;  // from the solved place, world units
    float turn;      // degrees about z, local
    bool fullyIn3D;
    bool randomizeRotation;
    bool expected;
};

void PrintTo(const InPlaceCase& c, std::ostream* os) { *os << c.name; }

class InPlaceTable : public ::testing::TestWithParam<InPlaceCase> {};

}  // namespace

TEST_P(InPlaceTable, JudgesDistanceAndTurnAgainstTheTolerances) {
    const InPlaceCase c = GetParam();
    PuzzleFixture f({.cols = 2, .rows = 1});
    f.controller->fullyIn3D = c.fullyIn3D;
    f.controller->randomizeRotation = c.randomizeRotation;
    // Piece 1 is solved at local (1, 0, -10).
    f.t(1).set_local_position(f.piece(1).startPosition + c.offset);
    // The turn is applied even when randomizeRotation is off, so the 90 degree row shows that the
    // check then ignores it.
    f.t(1).set_local_rotation(Quaternion::angle_axis(c.turn, Vector3::forward()));

    const float d = f.controller->allowedDistance, a = f.controller->allowedRotation;
    EXPECT_EQ(f.controller->IsPieceInPlace(1, d, a), c.expected);
    EXPECT_EQ(f.controller->IsPieceInPlace(f.piece(1), d, a), c.expected);
}

// With the default tolerances, 0.5 and 10, distance is a strict limit: 0.49 passes and 0.5 fails.
// The setting of 10 admits a turn of 20 degrees in either direction and refuses 21.
INSTANTIATE_TEST_SUITE_P(
    PuzzleController, InPlaceTable,
    ::testing::Values(
        InPlaceCase{"Solved", {0, 0, 0}, 0, false, false, true},
        InPlaceCase{"XJustInside", {0.49f, 0, 0}, 0, false, false, true},
        InPlaceCase{"XAtTheLimitFails", {0.5f, 0, 0}, 0, false, false, false},
        InPlaceCase{"YAtTheLimitFails", {0, -0.5f, 0}, 0, false, false, false},
        InPlaceCase{"DepthIgnoredIn2D", {0.49f, 0, 10}, 0, false, false, true},
        InPlaceCase{"DepthAloneFailsIn3D", {0, 0, 0.5f}, 0, true, false, false},
        InPlaceCase{"SmallDepthPassesIn3D", {0, 0, 0.49f}, 0, true, false, true},
        InPlaceCase{"TurnIgnoredWithoutRotation", {0, 0, 0}, 90, false, false, true},
        InPlaceCase{"Turned20Passes", {0, 0, 0}, 20, false, true, true},
        InPlaceCase{"TurnedMinus20Passes", {0, 0, 0}, -20, false, true, true},
        InPlaceCase{"Turned21Fails", {0, 0, 0}, 21, false, true, false},
        InPlaceCase{"FullTurnPasses", {0, 0, 0}, 360, false, true, true},
        InPlaceCase{"TurnedButFarFails", {0.5f, 0, 0}, 0, false, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PuzzleControllerInPlace, AGroupedPieceIsStillMeasuredInTheRootsFrame) {
    PuzzleFixture f({.cols = 2, .rows = 1});
    // Seen from the root the piece is at (3, 0, 0) + (-2, 0, -10) = (1, 0, -10), its solved place.
    // Its own local position and its world position both differ from that, so measuring in either
    // frame would fail.
    f.root->transform().set_local_position({10, 20, 0});
    auto& holder = f.h.object("holder", &f.root->transform());
    holder.transform().set_local_position({3, 0, 0});
    f.t(1).set_parent(&holder.transform(), false);
    f.t(1).set_local_position({-2, 0, -10});  // world (11, 20, -10): its solved place

    EXPECT_TRUE(f.controller->IsPieceInPlace(1, 0.5f, 10));
}

TEST(PuzzleControllerInPlace, IdsOutsideThePieceListAreNeverInPlace) {
    PuzzleFixture f({.cols = 2, .rows = 1});
    EXPECT_FALSE(f.controller->IsPieceInPlace(-1, 0.5f, 10));
    EXPECT_FALSE(f.controller->IsPieceInPlace(2, 0.5f, 10));
}

TEST(PuzzleControllerAssembled, CompleteWhenNothingIsMovedOrWhenOneGroupHoldsEveryMovedPiece) {
    PuzzleFixture f({.cols = 2, .rows = 1});
    EXPECT_TRUE(f.controller->IsAssembled());  // never scattered

    f.controller->movedPieces = {0, 1};
    EXPECT_FALSE(f.controller->IsAssembled());

    // One group, nothing loose: complete wherever it lies, but only with both settings on.
    auto& g = f.h.object("_PieceGroup", &f.root->transform());
    // The group has no children, so its presence under the root is what counts here, not its
    // contents.
    g.add_component<PuzzlePieceGroup>();
    f.controller->enablePiecesGroups = true;
    EXPECT_FALSE(f.controller->IsAssembled());
    f.controller->assembleInAnyPlace = true;
    EXPECT_TRUE(f.controller->IsAssembled());

    f.controller->ungroupedPieces = {1};
    EXPECT_FALSE(f.controller->IsAssembled());
    // Emptied again so that the next refusal can come only from the second group.
    f.controller->ungroupedPieces.clear();

    auto& second = f.h.object("_PieceGroup", &f.root->transform());
    second.add_component<PuzzlePieceGroup>();
    EXPECT_FALSE(f.controller->IsAssembled());
    // A group being destroyed this frame no longer counts.
    f.h.scene().destroy(second);
    EXPECT_TRUE(f.controller->IsAssembled());
}
