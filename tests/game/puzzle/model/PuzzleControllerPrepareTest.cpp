/*
 * Checks what the controller builds from its object tree and what it resets when it is switched
 * on. Prepare reads the root's children in order and fills the piece list, solved places,
 * materials, bounds and area offsets, while enabling the object sets the counters from a list that
 * must already exist. Tests that need a special starting state therefore turn off the fixture's
 * own Prepare call, set things up and call it themselves. The rest covers the defaults, the gauge
 * lookup and copying a puzzle.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "engine/core/log.hpp"
#include "tests/game/puzzle/model/PuzzleFixture.hpp"

using namespace engine;
using puzzle_test::FixtureOptions;
using puzzle_test::PuzzleFixture;

namespace {

struct PrepareCase {
    const char* name;
    bool background;
};

void PrintTo(const PrepareCase& c, std::ostream* os) { *os << c.name; }

class PrepareTable : public ::testing::TestWithParam<PrepareCase> {};

}  // namespace

TEST_P(PrepareTable, RecordKMapsToChildKPlusOneWhenChildZeroIsTheBackground) {
    const PrepareCase c = GetParam();
    PuzzleFixture f({.cols = 4, .rows = 3, .background = c.background});
    // The background takes child 0 and pushes the pieces back by one: record 3 is child 4 with a
    // background and child 3 without.
    const int s = c.background ? 1 : 0;

    ASSERT_EQ(f.controller->pieces.size(), 12u);
    for (int k = 0; k < 12; ++k) {
        EXPECT_EQ(f.piece(k).transform.get(), &f.root->transform().child(k + s)) << "record " << k;
        // The fixture adds PieceInfo but never sets its id, so the number found here was written
        // by Prepare.
        EXPECT_EQ(f.root->transform().child(k + s).object().get_component<PieceInfo>()->pieceId, k);
    }
    // The assembled material is child 0's: the background's, or piece 0's without one.
    EXPECT_EQ(f.controller->pieceMaterial_assembled, c.background ? f.backgroundMaterial : f.pieceMaterial);
    EXPECT_EQ(f.piece(0).materialAssembled, f.controller->pieceMaterial_assembled);
    EXPECT_EQ(f.piece(0).materialDefault, f.pieceMaterial);
    EXPECT_EQ(f.controller->thisTransform, &f.root->transform());
    EXPECT_TRUE(f.root->compare_tag("Puzzle_Main"));
}

INSTANTIATE_TEST_SUITE_P(PuzzleController, PrepareTable,
                         ::testing::Values(PrepareCase{"WithBackground", true}, PrepareCase{"WithoutBackground", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PuzzleControllerPrepare, SolvedPlaceIsTheLocalPositionTenUnitsNearerAndKeepsTheRotation) {
    // Prepare is held back because the solved place is read from the transform at that moment; a
    // piece shifted afterwards would keep its old record.
    PuzzleFixture f({.cols = 2, .rows = 1, .prepare = false});
    f.pieceObjects[1]->transform().set_local_position({2, 3, 0.5f});
    f.pieceObjects[1]->transform().set_local_rotation(Quaternion::angle_axis(30, Vector3::forward()));
    f.controller->Prepare();

    const PuzzlePiece& p = f.piece(1);
    // Only z changes: 0.5 - 10 = -9.5.
    EXPECT_EQ(p.startPosition, (Vector3{2, 3, -9.5f}));
    EXPECT_EQ(p.startRotation, Quaternion::angle_axis(30, Vector3::forward()));
    EXPECT_EQ(p.targetPosition, Vector3{});
    EXPECT_FALSE(p.isEmbedded);
    // Prepare reads the tree; it moves nothing.
    EXPECT_EQ(f.pieceObjects[1]->transform().local_position(), (Vector3{2, 3, 0.5f}));
}

TEST(PuzzleControllerPrepare, BoundsEncloseEveryPieceAndAutoOffsetsComeFromPieceZero) {
    PuzzleFixture f({.cols = 3, .rows = 2, .prepare = false});
    f.controller->autoVerticalAreaOffset = true;
    // The 7s are markers that Prepare must overwrite, while z is not computed and has to survive.
    // The new values equal half of piece 0's 1 x 1 size, sideways in one offset and upwards in the
    // other.
    f.controller->horizontalAreaOffset = {7, 7, 4};
    f.controller->verticalAreaOffset = {7, 7, 2};
    f.controller->Prepare();

    // Pieces span x -0.5..2.5 and y -1.5..0.5; sprites have no depth.
    const Bounds& b = f.controller->puzzleBounds;
    EXPECT_EQ(b.min(), (Vector3{-0.5f, -1.5f, 0}));
    EXPECT_EQ(b.max(), (Vector3{2.5f, 0.5f, 0}));
    EXPECT_EQ(f.piece(0).size, (Vector3{1, 1, 0}));
    EXPECT_EQ(f.controller->horizontalAreaOffset, (Vector3{0.5f, 0, 4}));
    EXPECT_EQ(f.controller->verticalAreaOffset, (Vector3{0, 0.5f, 2}));
}

TEST(PuzzleControllerPrepare, InvertedRulesSwitchGroupsOff) {
    PuzzleFixture f({.cols = 2, .rows = 1, .prepare = false});
    f.controller->enablePiecesGroups = true;
    // The two settings exclude each other, and Prepare settles it in favour of the inverted rules
    // even though groups were asked for.
    f.controller->invertedRules = true;
    f.controller->Prepare();
    EXPECT_FALSE(f.controller->enablePiecesGroups);
}

namespace {

struct EmptyCase {
    const char* name;
    bool background;
};

void PrintTo(const EmptyCase& c, std::ostream* os) { *os << c.name; }

class EmptyTreeTable : public ::testing::TestWithParam<EmptyCase> {};

}  // namespace

TEST_P(EmptyTreeTable, ATreeWithoutPiecesWarnsAndLeavesBoundsOffsetsAndTagAlone) {
    // Zero rows is what keeps pieces out. The background case still needs one column, because the
    // fixture divides by the column count to size the background sprite.
    PuzzleFixture f({.cols = GetParam().background ? 1 : 0, .rows = 0, .background = GetParam().background,
                     .prepare = false});
    // Recognisable values, so that any write by Prepare would show. An empty tree has to be
    // refused before the bounds or offsets are touched.
    f.controller->puzzleBounds = Bounds({1, 2, 3}, {4, 4, 4});
    f.controller->horizontalAreaOffset = {9, 9, 9};
    LogCapture log;
    f.controller->Prepare();

    EXPECT_TRUE(f.controller->pieces.empty());
    ASSERT_EQ(log.count(LogLevel::Warning), 1u);
    EXPECT_EQ(log.entries().front().message, "In some reason the amount of pieces is 0!");
    // The context is the root object, so the warning can be traced to the puzzle that raised it.
    EXPECT_EQ(log.entries().front().context, f.root);
    EXPECT_EQ(f.controller->puzzleBounds.center, (Vector3{1, 2, 3}));
    EXPECT_EQ(f.controller->horizontalAreaOffset, (Vector3{9, 9, 9}));
    EXPECT_FALSE(f.root->compare_tag("Puzzle_Main"));
}

INSTANTIATE_TEST_SUITE_P(PuzzleControllerPrepare, EmptyTreeTable,
                         ::testing::Values(EmptyCase{"NoChildren", false}, EmptyCase{"OnlyBackground", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PuzzleControllerLifecycle, EnablingCountsEveryPieceAsRemainingOnlyOnceThereIsAPieceList) {
    PuzzleFixture f({.cols = 3, .rows = 2, .prepare = false});
    // Enabled before its piece list exists (a freshly generated tree): the counters stay 0.
    EXPECT_EQ(f.controller->remainingPieces(), 0);
    f.controller->Prepare();
    // Prepare fills the list but leaves the counters alone; they catch up the next time the object
    // is enabled.
    EXPECT_EQ(f.controller->remainingPieces(), 0);

    // Set to wrong values on purpose, since otherwise the reset could not be seen. Switching the
    // root off and on must bring 1 back to 6, for 3 x 2 pieces, and 22 back to 10.
    f.controller->dragOffsetZ = 22;
    f.controller->_temporaryRemainPiece = 1;
    f.root->set_active(false);
    f.root->set_active(true);
    EXPECT_EQ(f.controller->remainingPieces(), 6);
    EXPECT_EQ(f.controller->_previouseRemainCount, 6);
    EXPECT_EQ(f.controller->dragOffsetZ, 10);
}

TEST(PuzzleControllerLifecycle, DefaultsMatchAFreshComponent) {
    // Built on its own, without a scene or a Prepare call. Other tests lean on these values, such
    // as the 0.5 and 10 behind the in-place table, so changing a default can break them too.
    PuzzleController c;
    EXPECT_TRUE(c.enablePositionSaving);
    EXPECT_FALSE(c.enablePiecesGroups);
    EXPECT_EQ(c.anchoring, PuzzleAnchor::TopLeft);
    EXPECT_TRUE(c.decomposeToBottom);
    EXPECT_FALSE(c.decomposeToTop || c.decomposeToLeft || c.decomposeToRight);
    EXPECT_EQ(c.verticalAreasSize, (Vector3{6.6f, 4.7f, 6}));
    EXPECT_EQ(c.verticalAreaOffset, (Vector3{0, -4.4f, 1}));
    EXPECT_EQ(c.horizontalAreaOffset, (Vector3{1, 0, 1}));
    EXPECT_FLOAT_EQ(c.movementTime, 0.1f);
    EXPECT_FLOAT_EQ(c.allowedDistance, 0.5f);
    EXPECT_FLOAT_EQ(c.allowedRotation, 10);
    EXPECT_FLOAT_EQ(c.groupingDistance, 0.5f);
    EXPECT_EQ(c.currentPiece, -1);
    EXPECT_EQ(c.swapPiece, -1);
    EXPECT_EQ(c.state, PuzzleState::None);
    EXPECT_EQ(PuzzleController::minPieceDepth, -289);
}

TEST(PuzzleControllerLifecycle, TheGaugeIsTheImageTaggedPieceGaugeFoundBeforeTheFirstFrame) {
    PuzzleFixture with;
    // The fixture's constructor runs one frame, and the lookup by tag happens before it, so the
    // gauge is already known here.
    EXPECT_EQ(with.controller->_remainGauge.get(), with.gauge);

    PuzzleFixture without({.gauge = false});
    EXPECT_FALSE(without.controller->_remainGauge);
    // Gauge writes are skipped without one.
    without.controller->MovePiece(0, {5, 5, 0}, true, 0.1f);
    without.h.frames(3);
}

TEST(PuzzleControllerLifecycle, ACopyTakesTheSettingsAndBuildsItsOwnPieceList) {
    PuzzleFixture f({.cols = 2, .rows = 1});
    f.controller->allowedDistance = 0.25f;
    f.controller->enablePiecesGroups = true;
    // Stands for the state of a running game, which must stay behind when the settings are copied.
    f.controller->movedPieces = {1};
    SceneObject& copy = f.h.scene().instantiate(*f.root);
    auto* c = copy.get_component<PuzzleController>();
    ASSERT_NE(c, nullptr);
    EXPECT_FLOAT_EQ(c->allowedDistance, 0.25f);
    EXPECT_TRUE(c->enablePiecesGroups);
    EXPECT_TRUE(c->pieces.empty());
    EXPECT_TRUE(c->movedPieces.empty());
    c->Prepare();
    ASSERT_EQ(c->pieces.size(), 2u);
    // Compares addresses: the records must lead to the copy's own children, or moving a piece in
    // the copy would move the original's.
    EXPECT_EQ(&c->pieces[1].transform->object(), &copy.transform().child(1).object());
}
