/*
 * Checks how pieces travel: sent to a target, sent home, or picked at random and sent home. A time
 * of 0 puts the piece on its target within the call, while a positive time starts a glide that
 * needs frames from the harness to finish. Besides the position, a move updates the moved and
 * ungrouped lists, the piece's material and the gauge, and the tests follow these together. The
 * later tests disturb a running glide with a new target, stopped time, deactivation or a rebuilt
 * piece list.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <set>

#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "tests/game/puzzle/model/PuzzleFixture.hpp"

using namespace engine;
using puzzle_test::PuzzleFixture;

namespace {

// Compared for equality with the logged message, so the markup and spacing here must match the
// controller's text exactly.
const char* const kNoPieceLine = "<color=red>WARNING</color>: No suitable piece for returning (all in place or grouped)";

// Comparing shared pointers compares addresses, so the tests ask for the very same material
// object, not a similar one.
std::shared_ptr<Material> MaterialOf(PuzzleFixture& f, int id) { return f.piece(id).renderer->material(); }

}  // namespace

TEST(PuzzleControllerMovePiece, AMoveElsewhereListsThePieceOnceAndKeepsItsMaterial) {
    PuzzleFixture f;
    f.controller->MovePiece(4, {5, 5, 0}, true, 0);
    f.controller->MovePiece(4, {6, 5, 0}, false, 0);
    f.controller->MovePiece(2, {7, 5, 0}, true, 0);

    // The order is that of the first move: piece 4 keeps its place in front although it moved
    // twice.
    EXPECT_EQ(f.controller->movedPieces, (std::vector<std::int32_t>{4, 2}));
    EXPECT_EQ(f.t(4).position(), (Vector3{6, 5, 0}));
    EXPECT_EQ(MaterialOf(f, 4), f.pieceMaterial);
}

TEST(PuzzleControllerMovePiece, AMoveHomeAssemblesAtOnceAndLeavesTheUngroupedList) {
    PuzzleFixture f;
    f.controller->MovePiece(4, {5, 5, 0}, true, 0);
    // Piece 4 is entered twice so that the removal has to take out both copies, not just the
    // first.
    f.controller->ungroupedPieces = {4, 1, 4};

    f.controller->MovePiece(4, f.piece(4).startPosition, true, 0.1f);
    // The material changes while the piece is still on its way.
    EXPECT_EQ(MaterialOf(f, 4), f.controller->pieceMaterial_assembled);
    // Home is (1, -1, -10), about 12 units from (5, 5, 0), so after the first step the piece is
    // still well over one unit away.
    EXPECT_GT((f.t(4).local_position() - f.piece(4).startPosition).magnitude(), 1.0f);
    EXPECT_EQ(f.controller->ungroupedPieces, (std::vector<std::int32_t>{1}));
    // Moves never take an id off the moved list.
    EXPECT_EQ(f.controller->movedPieces, (std::vector<std::int32_t>{4}));
}

namespace {

struct GaugeCase {
    const char* name;
    float time;
    float fillAfter;
};

void PrintTo(const GaugeCase& c, std::ostream* os) { *os << c.name; }

class GaugeTable : public ::testing::TestWithParam<GaugeCase> {};

}  // namespace

TEST_P(GaugeTable, OnlyAnimatedMovesEmptyTheGauge) {
    PuzzleFixture f;
    // Starts at neither full nor empty, so an untouched gauge can be told from one that was reset
    // to 1 or emptied to 0.
    f.gauge->set_fill_amount(0.75f);
    f.controller->MovePiece(3, {4, 4, 0}, true, GetParam().time);
    EXPECT_FLOAT_EQ(f.gauge->fill_amount(), GetParam().fillAfter);
}

// A negative time empties the gauge just as an explicit animated time does, so it must not be
// taken for an instant move.
INSTANTIATE_TEST_SUITE_P(PuzzleControllerMovePiece, GaugeTable,
                         ::testing::Values(GaugeCase{"Instant", 0, 0.75f}, GaugeCase{"Animated", 0.3f, 0},
                                           GaugeCase{"DefaultTime", -1, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PuzzleControllerMovePiece, AnIdOutsideThePieceListIsReportedAndChangesNothing) {
    PuzzleFixture f;
    // Piece ids run from 0 to 8 here, so -1 and 9 are the nearest bad ids on either side. A fresh
    // capture for each id keeps the expected count at one line.
    for (const int bad : {-1, 9, 1000}) {
        LogCapture log;
        f.controller->MovePiece(bad, {1, 1, 1}, true, 0.2f);
        ASSERT_EQ(log.entries().size(), 1u) << bad;
        EXPECT_EQ(log.entries()[0].level, LogLevel::Info);
        EXPECT_EQ(log.entries()[0].message, kNoPieceLine);
        EXPECT_EQ(log.entries()[0].context, f.root);
    }
    EXPECT_TRUE(f.controller->movedPieces.empty());
    // The call asked for an animated move, which would have emptied the gauge, so a full gauge
    // shows that the id is checked before anything is written.
    EXPECT_FLOAT_EQ(f.gauge->fill_amount(), 1.0f);
}

TEST(PuzzleControllerReturnPiece, SendsThePieceHomeAndRestoresItsRotation) {
    PuzzleFixture f;
    f.controller->randomizeRotation = true;
    f.controller->MovePiece(5, {8, 8, 0}, true, 0);
    f.t(5).set_local_rotation(Quaternion::angle_axis(45, Vector3::forward()));
    // An arbitrary count that is read back below; a return that also counted the piece as placed
    // would change it.
    f.controller->_temporaryRemainPiece = 7;

    f.controller->ReturnPiece(5, 0);
    EXPECT_EQ(f.t(5).local_position(), f.piece(5).startPosition);
    EXPECT_EQ(f.t(5).local_rotation(), f.piece(5).startRotation);
    EXPECT_EQ(MaterialOf(f, 5), f.controller->pieceMaterial_assembled);
    // Counting a piece as placed is the drop's business.
    EXPECT_EQ(f.controller->movedPieces, (std::vector<std::int32_t>{5}));
    EXPECT_EQ(f.controller->remainingPieces(), 7);
    EXPECT_FALSE(f.piece(5).isEmbedded);
}

namespace {

struct PickCase {
    const char* name;
    bool groups;
    std::vector<std::int32_t> moved;
    std::vector<std::int32_t> ungrouped;
    std::set<int> allowed;  // empty: nothing may happen
};

void PrintTo(const PickCase& c, std::ostream* os) { *os << c.name; }

class RandomPickTable : public ::testing::TestWithParam<PickCase> {};

}  // namespace

TEST_P(RandomPickTable, ANegativeIdPicksFromTheUngroupedListWithGroupsElseFromTheMovedList) {
    const PickCase c = GetParam();
    PuzzleFixture f;
    f.controller->enablePiecesGroups = c.groups;
    std::set<int> picked;
    // Forty fixed seeds make the picks repeatable and give each entry of the short lists ample
    // chances to come up. The comparison at the end fails both for an id that should not be picked
    // and for one that never is.
    for (int seed = 0; seed < 40; ++seed) {
        // With all pieces parked away from home and a return time of 0, a piece found at its
        // solved place right after the call must be the one picked.
        for (int id = 0; id < 9; ++id) f.t(id).set_local_position({20, 20, 0});
        f.gauge->set_fill_amount(1);
        // Refilled each round because sending a piece home takes its id off the ungrouped list,
        // which would leave less to pick from for later seeds.
        f.controller->movedPieces = c.moved;
        f.controller->ungroupedPieces = c.ungrouped;
        Random::seed(seed);
        f.controller->ReturnPiece(-1, 0);
        for (int id = 0; id < 9; ++id)
            if (f.t(id).local_position() == f.piece(id).startPosition) picked.insert(id);
    }
    if (c.allowed.empty()) {
        EXPECT_TRUE(picked.empty());
    } else {
        EXPECT_EQ(picked, c.allowed);  // every entry of the right list, and nothing else
    }
}

INSTANTIATE_TEST_SUITE_P(
    PuzzleControllerReturnPiece, RandomPickTable,
    ::testing::Values(PickCase{"GroupsOffUsesMoved", false, {1, 4, 7}, {2, 5}, {1, 4, 7}},
                      PickCase{"GroupsOnUsesUngrouped", true, {1, 4, 7}, {2, 5}, {2, 5}},
                      PickCase{"GroupsOffEmptyMovedDoesNothing", false, {}, {2, 5}, {}},
                      PickCase{"GroupsOnEmptyUngroupedDoesNothing", true, {1, 4, 7}, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PuzzleControllerReturnPiece, AnIdAtOrBeyondThePieceCountDoesNothingAndWritesNothing) {
    PuzzleFixture f;
    f.t(0).set_local_position({20, 20, 0});
    LogCapture log;
    // Id 9 is the first past the list. MovePiece logs a line for such an id, but ReturnPiece has
    // to stop silently before reaching it.
    f.controller->ReturnPiece(9, 0.1f);
    f.controller->ReturnPiece(-1, 0.1f);  // nothing moved: nothing to pick
    EXPECT_TRUE(log.entries().empty());
    EXPECT_FLOAT_EQ(f.gauge->fill_amount(), 1.0f);
    EXPECT_EQ(f.t(0).local_position(), (Vector3{20, 20, 0}));
}

TEST(PuzzleControllerReturnPiece, AStaleIdInTheListIsReportedNotIndexed) {
    PuzzleFixture f;
    // With this setting a return also restores the rotation from the piece's record, so the stale
    // id 42 must be caught before that record is looked up.
    f.controller->randomizeRotation = true;
    f.controller->movedPieces = {42};
    LogCapture log;
    f.controller->ReturnPiece(-1, 0);
    EXPECT_TRUE(log.contains(LogLevel::Info, kNoPieceLine));
}

TEST(PuzzleControllerLookUps, CurrentPieceAndPieceIdGoByIdentity) {
    PuzzleFixture f;
    EXPECT_EQ(f.controller->GetCurrentPiece(), nullptr);
    f.controller->currentPiece = 3;
    EXPECT_EQ(f.controller->GetCurrentPiece(), &f.piece(3));
    f.controller->currentPiece = 9;  // out of range reads as none
    EXPECT_EQ(f.controller->GetCurrentPiece(), nullptr);

    EXPECT_EQ(f.controller->GetPieceId(f.piece(6)), 6);
    const PuzzlePiece lookalike = f.piece(6);  // equal contents, another record
    EXPECT_EQ(f.controller->GetPieceId(lookalike), -1);
}

// ---------------------------------------------------------------- the glide

TEST(PuzzlePieceMove, GlidesUntilWithinATenthThenLandsExactlyOnTheTarget) {
    PuzzleFixture f;
    // Off the solved place of piece 0 on all three axes, so the landing must not switch the
    // material.
    const Vector3 target{3.3f, -2.7f, 1.1f};
    f.controller->MovePiece(0, target, false, 0.1f);
    EXPECT_EQ(f.piece(0).targetPosition, target);
    // The first step runs inside the call.
    EXPECT_NE(f.t(0).position(), Vector3{});

    int frames = 0;
    float last = (f.t(0).position() - target).magnitude();
    // The frame limit turns a glide that never lands into a failed check instead of an endless
    // loop.
    while (f.t(0).position() != target && frames < 600) {
        f.h.frame();
        ++frames;
        const float now = (f.t(0).position() - target).magnitude();
        // While the piece is under way, each frame must bring it strictly closer. On the landing
        // frame the distance is 0, so the previous distance is judged instead: the final jump may
        // cover at most 0.1, plus a little float slack.
        if (now > 0) {
            EXPECT_LT(now, last);
        } else {
            EXPECT_LE(last, 0.1f + 1e-6f) << "landed from farther than 0.1";
        }
        last = now;
    }
    EXPECT_EQ(f.t(0).position(), target);
    EXPECT_GT(frames, 2);
    // Not home, so no assembled look.
    EXPECT_EQ(MaterialOf(f, 0), f.pieceMaterial);
}

TEST(PuzzlePieceMove, ArrivingHomeShowsTheAssembledMaterial) {
    PuzzleFixture f;
    f.controller->MovePiece(2, {9, 9, 0}, true, 0);
    f.piece(2).renderer->set_material(f.pieceMaterial);
    f.controller->ReturnPiece(2, 0.1f);
    // ReturnPiece has already set the assembled material inside the call. Overwriting it here
    // means that only the arrival can bring it back.
    f.piece(2).renderer->set_material(f.pieceMaterial);  // something else changed it meanwhile
    f.h.run_for(2.0f);
    EXPECT_EQ(f.t(2).local_position(), f.piece(2).startPosition);
    EXPECT_EQ(MaterialOf(f, 2), f.controller->pieceMaterial_assembled);
}

TEST(PuzzlePieceMove, ASecondMoveRedirectsTheGlideToTheNewestTarget) {
    PuzzleFixture f;
    f.controller->MovePiece(1, {6, 0, 0}, true, 0.2f);
    f.h.frames(3);
    f.controller->MovePiece(1, {-4, 3, 0}, true, 0.2f);
    // Long enough for both moves to finish. If the first glide still ran towards its own target,
    // the piece would not rest exactly on the second.
    f.h.run_for(3.0f);
    EXPECT_EQ(f.t(1).local_position(), (Vector3{-4, 3, 0}));
    EXPECT_EQ(f.piece(1).targetPosition, (Vector3{-4, 3, 0}));
}

TEST(PuzzlePieceMove, NothingMovesWhileTimeIsStoppedAndTheGlideGoesOnWhenItRuns) {
    PuzzleFixture f;
    const Vector3 before = f.t(4).local_position();
    f.h.time().set_time_scale(0);
    f.controller->MovePiece(4, {5, 5, 0}, true, 0.1f);
    f.h.frames(30);
    // Even the step that runs inside the call must cover no distance. The frames without elapsed
    // time must not end the glide either, since it has to finish once time runs again.
    EXPECT_EQ(f.t(4).local_position(), before);
    f.h.time().set_time_scale(1);
    f.h.run_for(2.0f);
    EXPECT_EQ(f.t(4).local_position(), (Vector3{5, 5, 0}));
}

TEST(PuzzlePieceMove, DeactivatingThePuzzleStopsTheGlideWhereItIs) {
    PuzzleFixture f;
    f.controller->MovePiece(4, {5, 5, 0}, true, 0.3f);
    f.h.frames(2);
    f.root->set_active(false);
    const Vector3 stopped = f.t(4).local_position();
    f.root->set_active(true);
    // Switching the puzzle back on does not resume the glide: after a full second the piece has
    // still not gone on towards (5, 5, 0).
    f.h.run_for(1.0f);
    EXPECT_EQ(f.t(4).local_position(), stopped);
}

TEST(PuzzlePieceMove, AGlideOutlivingItsRecordStopsInsteadOfTouchingIt) {
    PuzzleFixture f;
    f.controller->MovePiece(4, {5, 5, 0}, true, 0.3f);
    f.h.frame();
    // Rebuilding the piece list makes new records; the old glide must not steer through them.
    f.controller->Prepare();
    // Read after the rebuild, through the new record, which leads to the same scene object.
    // Prepare itself moves nothing, so a later change could only come from the old glide.
    const Vector3 at = f.t(4).local_position();
    f.h.run_for(1.0f);
    EXPECT_EQ(f.t(4).local_position(), at);
}
