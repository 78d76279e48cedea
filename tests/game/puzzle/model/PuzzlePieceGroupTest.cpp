/*
 * Exercises how loose puzzle pieces and groups of pieces join, and how the controller keeps its
 * lists of ungrouped pieces in step. Most tests place pieces in world space, join two of them
 * through the static merge call, then read the result back from the transform tree, since
 * membership shows as a shared parent that carries the group component. The first piece handed to
 * a merge plays the dragged side and the second the side it was dropped on. The later tests run
 * the controller's own regrouping over its list of moved pieces, either directly or after a delay.
 * One shared check holds each resulting group to the same layout rules.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <cmath>

#include "tests/game/puzzle/model/PuzzleFixture.hpp"

using namespace engine;
using puzzle_test::PuzzleFixture;

namespace {

// Grid ids of the 3x3 fixture:  0 1 2 / 3 4 5 / 6 7 8
Quaternion Turn(float deg) { return Quaternion::angle_axis(deg, Vector3::forward()); }

// Drops the depth before turning, so the result is a pure offset in the picture plane. Callers add
// their own z when a test needs pieces at different depths.
Vector3 Rotated(Vector3 d, float deg) { return Turn(deg) * Vector3{d.x, d.y, 0}; }

// Sets the world pose, not the local one, so the numbers in a test mean the same for a loose piece
// and for one under a turned group.
void Place(PuzzleFixture& f, int id, Vector3 world, float turn = 0) {
    f.t(id).set_position(world);
    f.t(id).set_rotation(Turn(turn));
}

// Argument order matters: a is the dragged side and b the one it was dropped on. Between two loose
// pieces a moves to b; between two groups it is a's group that survives.
bool Merge(PuzzleFixture& f, int a, int b) {
    return PuzzlePieceGroup::MergeGroupsOrPieces(f.piece(a), f.piece(b), *f.controller);
}

// Looks one level up only, because members hang directly below their group object. A piece without
// a parent yields null.
PuzzlePieceGroup* GroupOf(PuzzleFixture& f, int id) {
    Transform* parent = f.t(id).parent();
    return parent ? parent->object().get_component<PuzzlePieceGroup>() : nullptr;
}

// Keeps the list order of the group, which the tests compare as well: {0, 1} and {1, 0} would be
// different results.
std::vector<int> MemberIds(PuzzleFixture& f, const PuzzlePieceGroup& g) {
    std::vector<int> ids;
    for (PuzzlePiece* m : g.puzzlePieces) ids.push_back(f.controller->GetPieceId(*m));
    return ids;
}

// Solved offset of a from b, in the solved picture's x and y.
Vector3 SolvedOffset(PuzzleFixture& f, int a, int b) {
    // Taken from the recorded start positions, so the answer does not change when the pieces are
    // moved about during a test.
    const Vector3 d = f.piece(a).startPosition - f.piece(b).startPosition;
    return {d.x, d.y, 0};
}

// Leaves z out on purpose: a join rewrites the depth of its pieces, so only x and y can be
// compared with the place where they were dropped. The text tells the callers apart in a failure.
void ExpectNearXY(Vector3 actual, Vector3 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
}

// What every group looks like after a join.
void ExpectGroupShape(PuzzleFixture& f, const PuzzlePieceGroup& g) {
    // A failed ASSERT leaves this helper only, not the test that called it. It comes first so that
    // the loop below does not report follow-up errors for a wrong object.
    ASSERT_EQ(g.object().name(), "_PieceGroup");
    ASSERT_EQ(g.transform().parent(), &f.root->transform());
    Vector3 sum{};
    for (PuzzlePiece* m : g.puzzlePieces) {
        EXPECT_EQ(m->transform->parent(), &g.transform());
        // Compared exactly, not within a tolerance: members have no turn of their own inside the
        // group, the whole turn sits on the group object. The small fixed depth on the next line
        // is likewise the same for each member.
        EXPECT_EQ(m->transform->local_rotation(), Quaternion::identity());
        EXPECT_EQ(m->transform->local_position().z, -0.0001f);
        // Uses the drawn bounds rather than the pivot, so the expected group origin is the mean of
        // the visible piece centres even if a pivot is off centre.
        sum += m->renderer->bounds().center;
    }
    // Divides by the member count, so the group must not be empty here.
    ExpectNearXY(g.transform().position(), sum / static_cast<float>(g.puzzlePieces.size()), "group origin");
}

// Folds the difference into the half turn on either side of zero, so nearly equal angles compare
// as near 0 across the wrap: 359.9 becomes -0.1 instead of failing a check against 0.
float ZAngleBetween(const Transform& a, const Transform& b) {
    float e = (a.rotation() * b.rotation().inverse()).z_angle();
    return e > 180 ? e - 360 : e;
}

}  // namespace

// ---------------------------------------------------------------- two loose pieces

namespace {

// One drop of a loose piece onto another. The pose of the staying piece is the reference; the
// moving piece is placed relative to it.
struct PairCase {
    const char* name;
    int moving, staying;
    float turnMoving, turnStaying;
    Vector3 miss;  // how far from the exact register the moving piece is dropped
    bool joins;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// type. It makes a failing case print its name instead of raw bytes.
void PrintTo(const PairCase& c, std::ostream* os) { *os << c.name; }

class LoosePairTable : public ::testing::TestWithParam<PairCase> {};

}  // namespace

TEST_P(LoosePairTable, SideNeighboursTurnedAlikeAndDroppedCloseJoinAndSnapIntoRegister) {
    const PairCase c = GetParam();
    // Only the pieces named by the case are placed; the other seven keep their fixture pose and
    // take no part in the merge.
    PuzzleFixture f({.groups = true});
    const Vector3 staying{5, 5, 0};
    Place(f, c.staying, staying, c.turnStaying);
    // Exact register is the solved offset turned with the staying piece. The miss is added after
    // that turn, so it is measured along the world axes. The depth of -5.6 shows that z does not
    // count towards the distance: even a miss of 0.05 would otherwise be far out of reach.
    const Vector3 dropped = staying + Rotated(SolvedOffset(f, c.moving, c.staying), c.turnStaying) + c.miss +
                            Vector3{0, 0, -5.6f};
    Place(f, c.moving, dropped, c.turnMoving);
    // Read back after placing, so the failure branch can compare for exact equality without
    // rounding from the angle conversion.
    const Quaternion movingRotation = f.t(c.moving).local_rotation();

    // Fatal on a mismatch, because both branches below assume that the outcome is the one the case
    // asks for.
    ASSERT_EQ(Merge(f, c.moving, c.staying), c.joins);

    if (!c.joins) {
        // A failed join leaves every pose as it was.
        EXPECT_EQ(f.t(c.moving).position(), dropped);
        EXPECT_EQ(f.t(c.moving).local_rotation(), movingRotation);
        EXPECT_EQ(f.t(c.moving).parent(), &f.root->transform());
        EXPECT_EQ(f.t(c.staying).parent(), &f.root->transform());
        // All nine pieces and nothing else: a refused join must not leave an empty group object
        // under the root.
        EXPECT_EQ(f.root->transform().child_count(), 9);
        return;
    }
    PuzzlePieceGroup* g = GroupOf(f, c.moving);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(GroupOf(f, c.staying), g);
    // The dragged piece is listed first and the staying one second.
    EXPECT_EQ(MemberIds(f, *g), (std::vector<int>{c.moving, c.staying}));
    ExpectGroupShape(f, *g);
    // The staying piece keeps its place; the moving one sits at the solved offset from it
    // and carries exactly its rotation.
    ExpectNearXY(f.t(c.staying).position(), staying, "staying piece");
    ExpectNearXY(f.t(c.moving).position(),
                 staying + Rotated(SolvedOffset(f, c.moving, c.staying), c.turnStaying), "moving piece");
    EXPECT_NEAR(ZAngleBetween(f.t(c.moving), f.t(c.staying)), 0, 1e-3f);
    // The new group takes its turn from the staying piece, not from the dragged one. The expected
    // angle is folded the same way as in ZAngleBetween, so a turn above 180 could be added to the
    // table.
    EXPECT_NEAR(ZAngleBetween(g->transform(), f.root->transform()), c.turnStaying > 180 ? c.turnStaying - 360 : c.turnStaying,
                1e-3f);
}

// The cases sit on both sides of each limit. A miss of 0.5 still joins and 0.6 does not; a turn of
// 9 degrees joins and 11 does not. 351 against 0 counts as 9 apart, not 351, so the shortest way
// round is used. In the last case the turns are only 4 apart, so distance alone refuses the join.
INSTANTIATE_TEST_SUITE_P(
    PuzzlePieceGroup, LoosePairTable,
    ::testing::Values(PairCase{"LeftOfItsRightNeighbour", 0, 1, 0, 0, {0.1f, 0.05f, 0}, true},
                      PairCase{"AboveItsLowerNeighbour", 1, 4, 0, 0, {-0.2f, 0.3f, 0}, true},
                      PairCase{"TouchingOnlyAtTheDistanceLimit", 5, 4, 0, 0, {0.5f, 0, 0}, true},
                      PairCase{"DiagonalNeighboursNever", 0, 4, 0, 0, {0, 0, 0}, false},
                      PairCase{"NotNeighboursInTheSolvedPicture", 0, 2, 0, 0, {0, 0, 0}, false},
                      PairCase{"TurnedNineApartJoins", 3, 4, 0, 9, {0.05f, 0, 0}, true},
                      PairCase{"TurnedNineTheOtherWayJoins", 3, 4, 351, 0, {0, 0, 0}, true},
                      PairCase{"TurnedElevenApartFails", 3, 4, 0, 11, {0, 0, 0}, false},
                      PairCase{"TurnedAlikeBothWaysJoins", 7, 4, 40, 40, {0, 0.1f, 0}, true},
                      PairCase{"DroppedTooFarFailsAndKeepsItsTurn", 3, 4, 2, 6, {0, 0.6f, 0}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Checks the refusals that come before any geometry: the pieces lie in perfect register, so only
// being the same piece or sharing a group can stop the join.
TEST(PuzzlePieceGroup, APieceNeverJoinsItselfNorTwoMembersOfOneGroup) {
    PuzzleFixture f({.groups = true});
    Place(f, 0, {0, 0, 0});
    Place(f, 1, {1, 0, 0});
    EXPECT_FALSE(Merge(f, 0, 0));
    ASSERT_TRUE(Merge(f, 0, 1));
    // Tried in both orders, since the two sides of a merge are not treated alike.
    EXPECT_FALSE(Merge(f, 1, 0));
    EXPECT_FALSE(Merge(f, 0, 1));
}

TEST(PuzzlePieceGroup, TheLookUpYieldsTheGroupObjectForMembersAndTheObjectItselfOtherwise) {
    PuzzleFixture f({.groups = true});
    SceneObject* loose = &f.t(2).object();
    // A loose piece does have a parent, the root, but that parent carries no group component, so
    // the piece itself comes back.
    EXPECT_EQ(PuzzlePieceGroup::GetGroupObjectIfPossible(loose), loose);
    EXPECT_EQ(PuzzlePieceGroup::GetGroupObjectIfPossible(f.root), f.root);  // no parent
    EXPECT_EQ(PuzzlePieceGroup::GetGroupObjectIfPossible(nullptr), nullptr);
    Place(f, 0, {0, 0, 0});
    Place(f, 1, {1, 0, 0});
    ASSERT_TRUE(Merge(f, 0, 1));
    SceneObject* group = &GroupOf(f, 0)->object();
    EXPECT_EQ(PuzzlePieceGroup::GetGroupObjectIfPossible(&f.t(1).object()), group);
    // Asking again with the result changes nothing, so callers need not know whether they already
    // hold a group object.
    EXPECT_EQ(PuzzlePieceGroup::GetGroupObjectIfPossible(group), group);
}

// ---------------------------------------------------------------- a group and a loose piece

namespace {

// The parameter is true when a member of the group is the first merge argument, false when the
// loose piece is.
class LooseAndGroupTable : public ::testing::TestWithParam<bool> {};

}  // namespace

TEST_P(LooseAndGroupTable, TheLoosePieceMovesWhicheverSideWasDragged) {
    const bool groupDragged = GetParam();
    PuzzleFixture f({.groups = true});
    // Group {0, 1}, turned 30 degrees as a whole.
    Place(f, 1, {4, 4, -2}, 30);
    // Placed in exact register with piece 1 and with the same turn, so this first join has nothing
    // to correct in the plane.
    Place(f, 0, f.t(1).position() + Rotated(SolvedOffset(f, 0, 1), 30), 30);
    ASSERT_TRUE(Merge(f, 0, 1));
    PuzzlePieceGroup* g = GroupOf(f, 0);
    // Recorded after the first join and before the second: these are the places which the group
    // has to keep.
    const Vector3 at0 = f.t(0).position(), at1 = f.t(1).position();

    // Piece 2 lies near the right of piece 1, a little off and turned a little less.
    Place(f, 2, at1 + Rotated(SolvedOffset(f, 2, 1), 30) + Vector3{0.2f, -0.1f, -4}, 25);
    // Either order must succeed with the same outcome. The miss is about 0.22 and the turns are 5
    // degrees apart, both within the limits.
    ASSERT_TRUE(groupDragged ? Merge(f, 1, 2) : Merge(f, 2, 1));

    EXPECT_EQ(GroupOf(f, 2), g);
    // The newcomer goes to the end of the list, whichever side was dragged.
    EXPECT_EQ(MemberIds(f, *g), (std::vector<int>{0, 1, 2}));
    ExpectGroupShape(f, *g);
    ExpectNearXY(f.t(0).position(), at0, "member 0 stays");
    ExpectNearXY(f.t(1).position(), at1, "member 1 stays");
    ExpectNearXY(f.t(2).position(), at1 + Rotated(SolvedOffset(f, 2, 1), 30), "loose piece snapped");
    // Piece 2 was dropped at 25 degrees and has to end at the 30 degrees of the group.
    EXPECT_NEAR(ZAngleBetween(f.t(2), f.t(1)), 0, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(PuzzlePieceGroup, LooseAndGroupTable, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "GroupDragged" : "PieceDragged"); });

// Position alone is not enough: the piece lies in exact register below piece 1 and differs only in
// its turn.
TEST(PuzzlePieceGroup, ALoosePieceThatMatchesNoMemberStaysLoose) {
    PuzzleFixture f({.groups = true});
    Place(f, 0, {0, 0, 0});
    Place(f, 1, {1, 0, 0});
    ASSERT_TRUE(Merge(f, 0, 1));
    Place(f, 4, {1, -1, 0}, 25);  // right below piece 1, but turned too far
    EXPECT_FALSE(Merge(f, 4, 1));
    EXPECT_EQ(f.t(4).parent(), &f.root->transform());
    EXPECT_EQ(GroupOf(f, 0)->puzzlePieces.size(), 2u);
}

// ---------------------------------------------------------------- two groups

namespace {

// Names one piece out of each group; the merge has to find the matching pairs between the groups
// by itself.
struct TwoGroupsCase {
    const char* name;
    int dragged, other;
    std::vector<int> members;  // of the surviving group
};

void PrintTo(const TwoGroupsCase& c, std::ostream* os) { *os << c.name; }

class TwoGroupsTable : public ::testing::TestWithParam<TwoGroupsCase> {};

}  // namespace

TEST_P(TwoGroupsTable, TheDraggedGroupMovesIntoRegisterAndAbsorbsTheOther) {
    const TwoGroupsCase c = GetParam();
    PuzzleFixture f({.groups = true});
    // Group A {3, 0} on the left, group B {4, 1} a little off to its right.
    Place(f, 0, {10, 10, 0});
    Place(f, 3, {10, 9, 0});
    ASSERT_TRUE(Merge(f, 3, 0));
    // Group B is 0.2 and 0.1 off from where it would touch A, and at another depth. Both of its
    // pieces share the error, so B itself joins cleanly first.
    Place(f, 1, {11.2f, 10.1f, -3});
    Place(f, 4, {11.2f, 9.1f, -3});
    ASSERT_TRUE(Merge(f, 4, 1));
    // Both pointers are fetched before the merge, because afterwards each of the four pieces leads
    // to the surviving group.
    PuzzlePieceGroup* dragged = GroupOf(f, c.dragged);
    PuzzlePieceGroup* other = GroupOf(f, c.other);
    SceneObject* otherObject = &other->object();
    // A tracking reference beside the raw pointer: it turns empty once the object is really gone,
    // which the raw pointer could not tell.
    const Ref<SceneObject> otherRef(otherObject);
    std::vector<Vector3> stay;
    for (PuzzlePiece* m : other->puzzlePieces) stay.push_back(m->transform->position());

    ASSERT_TRUE(Merge(f, c.dragged, c.other));

    EXPECT_EQ(MemberIds(f, *dragged), c.members);
    for (int id : c.members) EXPECT_EQ(GroupOf(f, id), dragged) << id;
    ExpectGroupShape(f, *dragged);
    // The absorbed group's pieces did not move; the dragged ones came to them.
    for (std::size_t i = 0; i < stay.size(); ++i)
        ExpectNearXY(other->puzzlePieces[i]->transform->position(), stay[i], "absorbed member");
    // Checks both seams between the groups, not only the pair named in the merge.
    ExpectNearXY(f.t(0).position() - f.t(1).position(), SolvedOffset(f, 0, 1), "register");
    ExpectNearXY(f.t(3).position() - f.t(4).position(), SolvedOffset(f, 3, 4), "register");

    // Destruction is deferred. Until the next frame the absorbed group still exists with its list
    // filled, which is why the loop above may read it; after the frame only the tracking reference
    // may be used.
    EXPECT_TRUE(otherObject->destroy_pending());
    f.h.frame();
    EXPECT_FALSE(otherRef);
    EXPECT_EQ(f.root->get_components_in_children<PuzzlePieceGroup>().size(), 1u);
}

// The surviving list is that of the dragged group with the other's members appended, each part in
// its own order: {3, 0} then {4, 1}, or the reverse.
INSTANTIATE_TEST_SUITE_P(PuzzlePieceGroup, TwoGroupsTable,
                         ::testing::Values(TwoGroupsCase{"LeftDragged", 0, 1, {3, 0, 4, 1}},
                                           TwoGroupsCase{"RightDragged", 4, 3, {4, 1, 3, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

// 0 and 1 are in the top row, 6 and 7 in the bottom row, so no piece of one group borders a piece
// of the other in the solved picture.
TEST(PuzzlePieceGroup, GroupsThatShareNoMatchingPairStayApart) {
    PuzzleFixture f({.groups = true});
    Place(f, 0, {0, 0, 0});
    Place(f, 1, {1, 0, 0});
    ASSERT_TRUE(Merge(f, 0, 1));
    Place(f, 6, {5, 5, 0});
    Place(f, 7, {6, 5, 0});
    ASSERT_TRUE(Merge(f, 6, 7));
    EXPECT_FALSE(Merge(f, 0, 6));
    EXPECT_NE(GroupOf(f, 0), GroupOf(f, 6));
    // A frame passes first, so that a destruction wrongly requested by the failed merge would show
    // in the count.
    f.h.frame();
    EXPECT_EQ(f.root->get_components_in_children<PuzzlePieceGroup>().size(), 2u);
}

// ---------------------------------------------------------------- piece ids and lists

TEST(PuzzlePieceGroup, PieceIdsStayThoseOfTheRecordsAfterAGroupIsDissolvedAndThePuzzleReactivated) {
    PuzzleFixture f({.groups = true});
    Place(f, 0, {0, 0, 0});
    Place(f, 1, {1, 0, 0});
    ASSERT_TRUE(Merge(f, 0, 1));
    PuzzlePieceGroup* g = GroupOf(f, 0);
    // The members go back under the root before the group object is destroyed, since the test goes
    // on using them.
    for (PuzzlePiece* m : g->puzzlePieces) m->transform->set_parent(&f.root->transform(), true);
    f.h.scene().destroy(g->object());
    f.h.frame();
    // Guards the test itself: if piece 0 were still the first child, ids taken from the child
    // order would pass unnoticed.
    ASSERT_NE(f.t(0).sibling_index(), 0);  // the child order no longer follows the ids

    // Switching the root off and on puts the controller through its activation again, where ids
    // could be handed out anew.
    f.root->set_active(false);
    f.root->set_active(true);
    for (int id = 0; id < 9; ++id) EXPECT_EQ(f.t(id).object().get_component<PieceInfo>()->pieceId, id);
}

TEST(PuzzleControllerGroups, UngroupedListsFollowTheTree) {
    PuzzleFixture f({.groups = true});
    Place(f, 3, {0, 0, 0});
    Place(f, 4, {1, 0, 0});
    ASSERT_TRUE(Merge(f, 3, 4));
    f.controller->movedPieces = {8, 4, 2, 3, 6};
    // Mixes grouped ids, a repeated one and the unknown id 40. The update only takes out grouped
    // pieces, both copies of 4 included, and leaves 40 alone as it belongs to no group.
    f.controller->ungroupedPieces = {3, 4, 4, 8, 40, 6};

    f.controller->UpdateUngroupedPiecesList();
    EXPECT_EQ(f.controller->ungroupedPieces, (std::vector<std::int32_t>{8, 40, 6}));

    // Unlike the update, this builds the list from scratch: the moved ids {8, 4, 2, 3, 6} without
    // the grouped 4 and 3, in moved order. The stray 40 disappears with the old list.
    f.controller->CreateUngroupedPiecesList();
    EXPECT_EQ(f.controller->ungroupedPieces, (std::vector<std::int32_t>{8, 2, 6}));
}

// ---------------------------------------------------------------- regrouping after a load

namespace {

// One loaded layout with the group count and the list of loose pieces expected after regrouping.
struct RegroupCase {
    const char* name;
    bool groupsOn;
    float spacing;  // 1 = the solved layout, pieces touching
    std::vector<std::int32_t> moved;
    std::size_t groups;
    std::vector<std::int32_t> ungrouped;
};

void PrintTo(const RegroupCase& c, std::ostream* os) { *os << c.name; }

class RegroupTable : public ::testing::TestWithParam<RegroupCase> {};

}  // namespace

// Runs the regrouping the way a load does, by name and after a delay, instead of calling it
// directly.
TEST_P(RegroupTable, RegroupingJoinsOnlyTouchingNeighbours) {
    const RegroupCase c = GetParam();
    PuzzleFixture f;
    f.controller->enablePiecesGroups = c.groupsOn;
    f.controller->assembleInAnyPlace = true;
    // Loaded positions: the layout shifted to (10, 3), each piece at its own depth as the
    // scatter leaves them.
    for (int id = 0; id < 9; ++id) {
        const Vector3 s = f.piece(id).startPosition;
        // Spacing scales the distance between the pieces but not the pieces themselves. At 1.5 a
        // neighbour is half as far away again as in the solved picture, which leaves a gap.
        Place(f, id, {10 + s.x * c.spacing, 3 + s.y * c.spacing, 0.299f * static_cast<float>(id) - 0.001f});
    }
    f.controller->movedPieces = c.moved;
    // A marker no piece has. If it is still there at the end, the regrouping did not touch the
    // list at all.
    f.controller->ungroupedPieces = {99};

    f.controller->invoke("TryToClampAllGroups", 0.1f);
    // One frame is shorter than the delay of 0.1 s, so nothing may have happened yet; the further
    // 0.2 s covers it with room to spare.
    f.h.frame();
    EXPECT_EQ(f.root->get_components_in_children<PuzzlePieceGroup>().size(), 0u) << "ran before its delay";
    f.h.run_for(0.2f);

    const auto groups = f.root->get_components_in_children<PuzzlePieceGroup>();
    EXPECT_EQ(groups.size(), c.groups);
    for (PuzzlePieceGroup* g : groups) ExpectGroupShape(f, *g);
    EXPECT_EQ(f.controller->ungroupedPieces, c.ungrouped);
}

// The spread case lists 8 with 5 and 3 with 0, which are neighbours in the solved picture, so only
// the gaps keep them apart. In the third case 0 and 1 join while 8 borders neither, and the
// touching pieces absent from the moved list are ignored. With groups off the marker 99 survives.
INSTANTIATE_TEST_SUITE_P(
    PuzzleControllerGroups, RegroupTable,
    ::testing::Values(
        RegroupCase{"TouchingLayoutBecomesOneGroup", true, 1.0f, {0, 1, 2, 3, 4, 5, 6, 7, 8}, 1, {}},
        RegroupCase{"SpreadLayoutStaysLooseInMovedOrder", true, 1.5f, {8, 3, 5, 0}, 0, {8, 3, 5, 0}},
        RegroupCase{"OnlyMovedPiecesTakePart", true, 1.0f, {0, 1, 8}, 1, {8}},
        RegroupCase{"GroupsOffDoesNothingAtAll", false, 1.0f, {0, 1, 2, 3, 4, 5, 6, 7, 8}, 0, {99}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PuzzleControllerGroups, ARegroupedTouchingLayoutIsAssembledAnywhere) {
    PuzzleFixture f({.groups = true});
    f.controller->assembleInAnyPlace = true;
    for (int id = 0; id < 9; ++id) {
        const Vector3 s = f.piece(id).startPosition;
        // The whole picture is shifted by (-7, 2) and each piece lies one unit deeper than the one
        // before, so neither the place nor the depth may matter for being assembled.
        Place(f, id, {s.x - 7, s.y + 2, -1.0f * static_cast<float>(id)});
        f.controller->movedPieces.push_back(id);
    }
    // Checked before regrouping as well: the layout already looks solved, but it counts only once
    // the pieces form one group.
    EXPECT_FALSE(f.controller->IsAssembled());
    f.controller->TryToClampAllGroups();
    auto groups = f.root->get_components_in_children<PuzzlePieceGroup>();
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0]->puzzlePieces.size(), 9u);
    EXPECT_TRUE(f.controller->IsAssembled());
}

TEST(PuzzleControllerGroups, DiagonalPiecesTouchingAtACornerStayLoose) {
    PuzzleFixture f({.groups = true});
    Place(f, 0, {0, 0, 0});
    // One step right and one step down from piece 0, the exact solved offset of piece 4, so the
    // corners meet and only the missing shared side prevents a join.
    Place(f, 4, {1, -1, -2});
    f.controller->movedPieces = {0, 4};
    f.controller->TryToClampAllGroups();
    EXPECT_TRUE(f.root->get_components_in_children<PuzzlePieceGroup>().empty());
    EXPECT_EQ(f.controller->ungroupedPieces, (std::vector<std::int32_t>{0, 4}));
}
