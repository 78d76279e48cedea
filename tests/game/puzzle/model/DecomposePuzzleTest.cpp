/*
 * Checks how a PuzzleController scatters, turns, swaps, shuffles and returns the pieces of a small
 * puzzle built by PlayFixture. Tests set the controller's public options, replace its clock where
 * the random layout matters, call a method, and then read target positions, transforms and the
 * movedPieces list. Targets and turns can be read straight after the call, while a scattered piece
 * reaches its target only after some frames have run. The table tests repeat a case over many
 * clock values, because a single random layout proves little about ranges.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>
#include <string>

#include "game/flow/screens/FingerGuide.hpp"
#include "tests/game/puzzle/model/PlayFixture.hpp"

using namespace engine;
using puzzle_test::FixtureOptions;
using puzzle_test::PlayFixture;

namespace {

// The defaulted comparison covers both lists, so two layouts differ as soon as a single target or
// turn does.
struct Layout {
    std::vector<Vector3> targets;
    std::vector<Quaternion> rotations;
    bool operator==(const Layout&) const = default;
};

// Builds a fresh puzzle on each call, so two results can differ only through the arguments. The
// fixed clock stands in for the real one and decides the random layout. No frames are run: the
// targets are already set when DecomposePuzzle returns.
Layout Scatter(std::int32_t millisecond, bool rotate) {
    PlayFixture p;
    p.c().randomizeRotation = rotate;
    p.c().clockMillisecond = [millisecond] { return millisecond; };
    p.c().DecomposePuzzle(false);
    Layout l;
    // Entries are stored in id order, so index i means the same piece in every layout compared.
    for (int id = 0; id < p.pieceCount(); ++id) {
        l.targets.push_back(p.piece(id).targetPosition);
        l.rotations.push_back(p.t(id).rotation());
    }
    return l;
}

// The turn of a piece about z, in [0, 360).
float TurnOf(const Transform& t) { return t.rotation().z_angle(); }

// Accepts a remainder just above 0 or just below 90, since rounding can turn 90 into 89.9999. The
// input must not be negative: fmod keeps the sign, so -45 would pass the first test. TurnOf
// supplies values from 0 up.
bool MultipleOf90(float degrees) {
    const float r = std::fmod(degrees, 90.0f);
    return r < 1e-3f || r > 90.0f - 1e-3f;
}

}  // namespace

// The neighbouring value 438 shows that the layout really depends on the clock and is not simply
// constant.
TEST(DecomposePuzzle, TheSameClockMillisecondGivesTheSameLayout) {
    const Layout a = Scatter(437, true);
    EXPECT_EQ(Scatter(437, true), a);
    EXPECT_NE(Scatter(438, true), a);
}

// Moving piece 3 puts it in movedPieces, and from then on the puzzle counts as under way. With
// false the call must leave everything alone; with true it scatters all pieces.
TEST(DecomposePuzzle, AnUnfinishedPuzzleIsScatteredOnlyWhenAllowed) {
    PlayFixture p;
    p.c().MovePiece(3, {5, 5, 0}, false, 0);
    p.c().DecomposePuzzle(false);
    EXPECT_EQ(p.c().movedPieces, (std::vector<std::int32_t>{3}));
    EXPECT_EQ(p.t(0).local_position(), (Vector3{0, 0, 0}));

    p.c().DecomposePuzzle(true);
    // Nine entries, not ten: piece 3 was already listed and must not appear twice.
    EXPECT_EQ(p.c().movedPieces.size(), 9u);
    // The pieces glide, so time has to pass before a changed position can be seen.
    p.Frames(30);
    EXPECT_NE(p.t(0).local_position(), (Vector3{0, 0, 0}));
}

TEST(DecomposePuzzle, PiecesGlideToTheirTargetsWithTheirOwnLook) {
    PlayFixture p;
    // Set by hand so that the check for false at the end can pass only if the flag was really
    // cleared on the way.
    for (int id = 0; id < 9; ++id) p.piece(id).isEmbedded = true;
    p.c().ReturnAll(0);  // every piece shows the assembled material
    p.c().DecomposePuzzle(false);
    p.Frames(30);
    for (int id = 0; id < 9; ++id) {
        EXPECT_EQ(p.t(id).position(), p.piece(id).targetPosition) << id;
        EXPECT_EQ(p.piece(id).renderer->material(), p.f.pieceMaterial) << id;
        EXPECT_FALSE(p.piece(id).isEmbedded) << id;
    }
}

// ---------------------------------------------------------------- side areas

namespace {

// The four flags switch the areas around the picture on. fullyIn3D also spreads the pieces in
// depth.
struct AreaCase {
    const char* name;
    bool left, right, top, bottom;
    bool fullyIn3D;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// AreaCase. Without it a failure would print the raw bytes of the struct.
void PrintTo(const AreaCase& c, std::ostream* os) { *os << c.name; }

class AreaTable : public ::testing::TestWithParam<AreaCase> {};

struct Range {
    float lo, hi;
    // Sorts its arguments, so callers may give the ends in either order. sideY below relies on
    // this, as it passes its upper end first.
    static Range Of(float a, float b) { return {std::min(a, b), std::max(a, b)}; }
    // The small slack absorbs rounding, because the test adds up the area terms in its own order.
    bool Holds(float v) const { return v >= lo - 1e-4f && v <= hi + 1e-4f; }
};

struct Box {
    Range x, y, z;
    bool Holds(Vector3 p) const { return x.Holds(p.x) && y.Holds(p.y) && z.Holds(p.z); }
};

}  // namespace

TEST_P(AreaTable, EveryTargetLiesInsideAnAreaThatIsOn) {
    const AreaCase& k = GetParam();
    // The flags add up as 0 or 1. The spread check at the end makes sense only when all targets
    // belong to one area.
    const bool single = (k.left + k.right + k.top + k.bottom) == 1;
    // Of the single area, over every sample: how close the targets came to each edge.
    Vector3 reachedLo{1e9f, 1e9f, 1e9f}, reachedHi{-1e9f, -1e9f, -1e9f};
    Box only{};
    // Forty clock values with nine pieces each give 360 targets, enough to expect some close to
    // every edge of the area.
    for (std::int32_t ms = 0; ms < 40; ++ms) {
        PlayFixture p;
        PuzzleController& c = p.c();
        c.decomposeToLeft = k.left;
        c.decomposeToRight = k.right;
        c.decomposeToTop = k.top;
        c.decomposeToBottom = k.bottom;
        c.fullyIn3D = k.fullyIn3D;
        // Unlike values everywhere, so that a swapped term shows.
        c.horizontalAreasSize = {4, 5, 3};
        c.horizontalAreaOffset = {1.5f, 0.7f, 2};
        c.verticalAreasSize = {6, 3, 2.5f};
        c.verticalAreaOffset = {0.4f, -1.3f, 1.5f};
        // The value is captured by copy, so the controller sees one fixed time for the whole run.
        c.clockMillisecond = [ms] { return ms; };
        c.DecomposePuzzle(false);

        const Vector3 mn = c.puzzleBounds.min(), mx = c.puzzleBounds.max(), ctr = c.puzzleBounds.center;
        const Vector3 hS = c.horizontalAreasSize, hO = c.horizontalAreaOffset;
        const Vector3 vS = c.verticalAreasSize, vO = c.verticalAreaOffset;
        for (int id = 0; id < p.pieceCount(); ++id) {
            const Vector3 s = p.piece(id).size;
            // The depth expected for a piece before any area term: 0.3 per id, so piece 4 starts
            // from 1.2.
            const float lift = 0.3f * static_cast<float>(id);
            // With offset 2 and size 3 the side areas reach from 0.5 to 3.5 beyond the centre,
            // plus the lift. Without 3D the range is just 0, matching the target whose z is set to
            // 0 further down.
            const Range depthSide = k.fullyIn3D ? Range::Of(hO.z + ctr.z - hS.z / 2 + lift, hO.z + ctr.z + hS.z / 2 + lift)
                                                : Range{0, 0};
            const Range depthEnd = k.fullyIn3D ? Range::Of(vO.z + ctr.z - vS.z / 2 + lift, vO.z + ctr.z + vS.z / 2 + lift)
                                               : Range{0, 0};
            // Left: at least a piece width inside its inner edge; right: half a width short
            // of its outer edge; the bottom one is lifted by a negative vO.y.
            const Range sideY = Range::Of(ctr.y + hO.y + hS.y / 2 + s.y / 2, ctr.y + hO.y - hS.y / 2 + s.y / 2);
            // The far end is shortened by one piece width. With offset 0.4 and size 6, a piece one
            // unit wide gets from 2.6 left of the centre to 2.4 right of it.
            const Range endX = Range::Of(ctr.x + vO.x - vS.x / 2, ctr.x + vO.x + vS.x / 2 - s.x);
            std::vector<Box> areas;
            // For a piece one unit wide this runs from 5.5 to 2.5 left of the picture: offset 1.5
            // plus size 4 outside, offset plus piece width inside.
            if (k.left) areas.push_back({Range::Of(mn.x - hO.x - hS.x, mn.x - hO.x - s.x), sideY, depthSide});
            // Runs from 1.5 to 1.5 + 4 - 0.5 = 5 right of the picture, so it is wider than the
            // left area by half a piece.
            if (k.right) areas.push_back({Range::Of(mx.x + hO.x, mx.x + hO.x + hS.x - s.x / 2), sideY, depthSide});
            // With vO.y at -1.3 and a piece one unit high, this runs from 0.3 below the picture's
            // top edge to 1.7 above it.
            if (k.top) areas.push_back({endX, Range::Of(mx.y + vO.y + s.y, mx.y + vO.y + vS.y), depthEnd});
            // The offset is subtracted here, so -1.3 moves the area up: from 0.7 below the
            // picture's bottom edge to 1.3 above it.
            if (k.bottom) areas.push_back({endX, Range::Of(mn.y - vO.y - vS.y + s.y, mn.y - vO.y), depthEnd});

            Vector3 target = p.piece(id).targetPosition;
            // In the flat case z is exact instead of random. Piece 2, for example, must be at 0.6
            // - 0.002 - 0.001 = 0.597. Once checked, z is cleared so that the same box test serves
            // both cases.
            if (!k.fullyIn3D) {
                // A fixed depth order: lower ids in front.
                EXPECT_FLOAT_EQ(target.z, lift - 0.001f * static_cast<float>(id) - 0.001f) << id;
                target.z = 0;
            }
            // With several areas on, a target may lie in any one of them, so one match is enough.
            EXPECT_TRUE(std::any_of(areas.begin(), areas.end(), [&](const Box& b) { return b.Holds(target); }))
                << "ms " << ms << " piece " << id << " at " << target.x << ", " << target.y << ", " << target.z;
            if (single) {
                // Overwritten for every piece. Its x and y stay the same because the pieces are
                // equal in size, but its z moves with the lift, so only x and y are compared
                // below.
                only = areas.front();
                // The starting values of 1e9 and -1e9 lie outside any target, so the first one
                // replaces both.
                reachedLo = Vector3::min(reachedLo, target);
                reachedHi = Vector3::max(reachedHi, target);
            }
        }
    }
    // Staying inside the area would also hold if all pieces landed on one spot. Here the extremes
    // must come within 5 percent of each edge; for the left area, 3 units wide, that is 0.15.
    if (single) {
        // The targets spread over the whole area, not a part of it (pieces all have one size).
        const float slackX = 0.05f * (only.x.hi - only.x.lo), slackY = 0.05f * (only.y.hi - only.y.lo);
        EXPECT_LT(reachedLo.x, only.x.lo + slackX);
        EXPECT_GT(reachedHi.x, only.x.hi - slackX);
        EXPECT_LT(reachedLo.y, only.y.lo + slackY);
        EXPECT_GT(reachedHi.y, only.y.hi - slackY);
    }
}

// AllFour has more than one area on and so skips the spread check. The names become part of the
// test names, where GoogleTest requires them to be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(DecomposePuzzle, AreaTable,
                         ::testing::Values(AreaCase{"Left", true, false, false, false, false},
                                           AreaCase{"Right", false, true, false, false, false},
                                           AreaCase{"Top", false, false, true, false, false},
                                           AreaCase{"Bottom", false, false, false, true, false},
                                           AreaCase{"LeftIn3D", true, false, false, false, true},
                                           AreaCase{"TopIn3D", false, false, true, false, true},
                                           AreaCase{"AllFour", true, true, true, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DecomposePuzzle, WithNoAreaNothingMovesButTheLooseListIsStillBuilt) {
    PlayFixture p(FixtureOptions{.groups = true});
    // The bottom area is the one the fixture leaves on, so turning it off leaves no place to
    // scatter to.
    p.c().decomposeToBottom = false;
    p.c().MovePiece(2, {5, 5, 0}, false, 0);
    p.c().MovePiece(6, {7, 5, 0}, false, 0);
    p.c().DecomposePuzzle(true);
    p.Frames(10);
    EXPECT_EQ(p.t(2).position(), (Vector3{5, 5, 0}));
    EXPECT_EQ(p.t(0).position(), (Vector3{0, 0, 0}));
    EXPECT_EQ(p.c().movedPieces, (std::vector<std::int32_t>{2, 6}));
    // The list of loose pieces must be filled even though no target could be chosen. It holds the
    // two pieces moved by hand, not the whole puzzle.
    EXPECT_EQ(p.c().ungroupedPieces, (std::vector<std::int32_t>{2, 6}));
}

// ---------------------------------------------------------------- turns and modes

namespace {

// Each value maps to at most one controller flag: RotateOnly to changeOnlyRotation, Swap to
// swapPuzzleMode, and Scatter to neither.
enum class Mode { Scatter, RotateOnly, Swap };

// expectSomeTurn speaks of all runs of a case together, since a single piece may well draw no
// turn.
struct TurnCase {
    const char* name;
    Mode mode;
    float rotationSpeed;
    bool expectSomeTurn;
};

void PrintTo(const TurnCase& c, std::ostream* os) { *os << c.name; }

class GradualTurnTable : public ::testing::TestWithParam<TurnCase> {};

}  // namespace

TEST_P(GradualTurnTable, TurnsComeInWholeStepsOfTheRotationSpeed) {
    const TurnCase& k = GetParam();
    bool turned = false;
    // Twenty layouts make it very unlikely that a case which should turn pieces happens to draw
    // zero everywhere.
    for (std::int32_t ms = 0; ms < 20; ++ms) {
        PlayFixture p;
        PuzzleController& c = p.c();
        c.randomizeRotation = true;
        c.gradualRotation = true;
        c.rotationSpeed = k.rotationSpeed;
        c.changeOnlyRotation = k.mode == Mode::RotateOnly;
        c.swapPuzzleMode = k.mode == Mode::Swap;
        c.clockMillisecond = [ms] { return ms; };
        c.DecomposePuzzle(false);
        for (int id = 0; id < p.pieceCount(); ++id) {
            const float turn = TurnOf(p.t(id));
            EXPECT_TRUE(MultipleOf90(turn)) << "ms " << ms << " piece " << id << " turned " << turn;
            // Collected over all pieces and clock values and compared once after the loops,
            // against what the table expects.
            turned = turned || std::fabs(turn) > 1;
        }
    }
    EXPECT_EQ(turned, k.expectSomeTurn);
}

// A step of 90 fits a full turn four times and 400 not once. The three odd speeds must leave every
// piece unturned, and each is tried in a different mode.
INSTANTIATE_TEST_SUITE_P(DecomposePuzzle, GradualTurnTable,
                         ::testing::Values(TurnCase{"Scatter", Mode::Scatter, 90, true},
                                           TurnCase{"RotateOnly", Mode::RotateOnly, 90, true},
                                           TurnCase{"Swap", Mode::Swap, 90, true},
                                           // No whole step to draw: no turn, and no division by zero.
                                           TurnCase{"StepBelowOneDegree", Mode::Scatter, 0.5f, false},
                                           TurnCase{"StepPastAFullTurn", Mode::RotateOnly, 400, false},
                                           TurnCase{"NegativeStep", Mode::Swap, -90, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DecomposePuzzle, ContinuousRandomTurnsStayWithinTheRotationSpeed) {
    PlayFixture p;
    p.c().randomizeRotation = true;
    // gradualRotation stays off here, so the speed is the largest turn to either side and not a
    // step size.
    p.c().rotationSpeed = 30;
    p.c().clockMillisecond = [] { return 5; };
    p.c().DecomposePuzzle(false);
    for (int id = 0; id < p.pieceCount(); ++id) {
        float turn = TurnOf(p.t(id));
        // TurnOf gives 0 to 360, so a turn of -20 arrives as 340. Folding it back lets the limit
        // be tested by size alone.
        if (turn > 180) turn -= 360;
        EXPECT_LE(std::fabs(turn), 30.001f) << id;
    }
}

TEST(DecomposePuzzle, RotateOnlyListsEverySelectedPieceEachTimeAndMovesNothing) {
    PlayFixture p;
    p.c().changeOnlyRotation = true;
    // 42 is not the id of a piece in this puzzle and must be skipped without a trace in
    // movedPieces.
    const std::vector<std::int32_t> filter{1, 7, 42};
    p.c().DecomposePuzzle(false, &filter);
    // The first call has already listed pieces, so this one needs true to run at all. Their ids
    // are added again, and movedPieces can therefore hold duplicates in this mode.
    p.c().DecomposePuzzle(true, &filter);
    EXPECT_EQ(p.c().movedPieces, (std::vector<std::int32_t>{1, 7, 1, 7}));
    EXPECT_EQ(p.t(1).position(), (Vector3{1, 0, 0}));
}

TEST(DecomposePuzzle, SwapModeCanPairAPieceWithItself) {
    // With one piece the only possible partner is the piece itself. The pair is still recorded, as
    // 0 twice, and the piece stays where it was.
    PlayFixture p(FixtureOptions{.cols = 1, .rows = 1});
    p.c().swapPuzzleMode = true;
    p.c().DecomposePuzzle(false);
    EXPECT_EQ(p.c().movedPieces, (std::vector<std::int32_t>{0, 0}));
    EXPECT_EQ(p.t(0).local_position(), (Vector3{0, 0, 0}));
}

TEST(DecomposePuzzle, SwapModeExchangesPlacesAtOnce) {
    PlayFixture p;
    p.c().swapPuzzleMode = true;
    p.c().clockMillisecond = [] { return 77; };
    p.c().DecomposePuzzle(false);
    const auto& moved = p.c().movedPieces;
    // Two ids per pair for nine pieces. Asserted first, because the loop below indexes up to 16.
    ASSERT_EQ(moved.size(), 18u);
    // Pairs (i, j) in ascending i; every piece still stands on one of the solved places.
    for (int i = 0; i < 9; ++i) EXPECT_EQ(moved[static_cast<std::size_t>(2 * i)], i);
    // Read without running a frame, since swapped pieces jump instead of gliding.
    std::vector<Vector3> places;
    for (int id = 0; id < 9; ++id) places.push_back(p.t(id).local_position());
    // Columns go right and rows go down, so places run from (0, 0) to (2, -2). Finding each of the
    // nine exactly once proves that no two pieces share a place.
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            EXPECT_EQ(std::count(places.begin(), places.end(), Vector3(static_cast<float>(c), static_cast<float>(-r), 0)),
                      1);
}

// ---------------------------------------------------------------- tutorial hand

namespace {

// The first three flags are the conditions and expectSet is the outcome: the hand is placed only
// on a scatter that includes the tagged piece while the tutorial is not completed.
struct HandCase {
    const char* name;
    bool tutorialCompleted;
    bool rotateOnly;
    bool tagScattered;  // the tagged piece is among those scattered
    bool expectSet;
};

void PrintTo(const HandCase& c, std::ostream* os) { *os << c.name; }

class HandTable : public ::testing::TestWithParam<HandCase> {};

}  // namespace

TEST_P(HandTable, TheHandStartsNextToTheTutorialPiecesTarget) {
    const HandCase& k = GetParam();
    PlayFixture p({}, false);
    auto& guide = p.f.h.object("Hand").add_component<FingerGuide>();
    p.Frame();  // the hand reads the saved flag before its first frame
    // Written in every case, true or false, so the result does not depend on the value the setting
    // held before.
    SettingManager::IsTutorialCompleted.set_value(k.tutorialCompleted);
    p.f.pieceObjects[5]->set_tag("TutorialPiece");
    p.c().changeOnlyRotation = k.rotateOnly;
    // Piece 4 is scattered in every case, so leaving out piece 5 tests the tag and not an empty
    // selection.
    const std::vector<std::int32_t> filter = k.tagScattered ? std::vector<std::int32_t>{4, 5} : std::vector<std::int32_t>{4};
    p.c().DecomposePuzzle(false, &filter);

    if (k.expectSet) {
        EXPECT_EQ(guide._defaultFingerPosition, p.piece(5).targetPosition + Vector3(1.5f, 1.0f, 0));
        // No frame has run since the scatter, so the piece has not arrived yet and the two
        // positions can be told apart.
        EXPECT_NE(p.piece(5).targetPosition, p.t(5).position());  // the target, not where it stood
    } else {
        EXPECT_EQ(guide._defaultFingerPosition, (Vector3{0, 0, 0}));
    }
}

// The first row meets all conditions, and each of the others breaks exactly one of them.
INSTANTIATE_TEST_SUITE_P(DecomposePuzzle, HandTable,
                         ::testing::Values(HandCase{"FirstRunScatter", false, false, true, true},
                                           HandCase{"TutorialDone", true, false, true, false},
                                           HandCase{"RotateOnly", false, true, true, false},
                                           HandCase{"TutorialPieceNotScattered", false, false, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- other set-ups

TEST(NonrandomPuzzle, ListsEveryPieceUnderInvertedRulesWithoutMovingAny) {
    PlayFixture p;
    // All nine pieces are listed as moved although none leaves its place; piece 4 still stands in
    // the middle, at (1, -1).
    p.c().NonrandomPuzzle();
    const std::vector<std::int32_t> all{0, 1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_TRUE(p.c().invertedRules);
    EXPECT_EQ(p.c().movedPieces, all);
    EXPECT_EQ(p.c().ungroupedPieces, all);
    EXPECT_EQ(p.t(4).position(), (Vector3{1, -1, 0}));

    // Not on a puzzle under way.
    PlayFixture q;
    // One moved piece is enough for the call to be ignored: the rules stay normal and the list
    // keeps its single entry.
    q.c().MovePiece(1, {4, 4, 0}, false, 0);
    q.c().NonrandomPuzzle();
    EXPECT_FALSE(q.c().invertedRules);
    EXPECT_EQ(q.c().movedPieces, (std::vector<std::int32_t>{1}));
}

TEST(ShufflePuzzle, WithGroupsScattersOnlyTheLooseMovedPieces) {
    PlayFixture p(FixtureOptions{.groups = true});
    p.ScatterInARow();
    // Pieces 0 and 1 are put one unit apart, the distance they have in the solved picture, so that
    // they can be merged.
    p.t(0).set_position({-3, -6, 0});
    p.t(1).set_position({-2, -6, 0});
    ASSERT_TRUE(PuzzlePieceGroup::MergeGroupsOrPieces(p.piece(0), p.piece(1), p.c()));
    // Rebuilt after the merge so that the two grouped pieces are no longer counted as loose.
    p.c().CreateUngroupedPiecesList();
    // Piece 2 goes home and is then no longer a moved piece. That leaves 3 to 8 for the shuffle.
    p.c().ReturnPiece(2, 0);
    const Vector3 grouped = p.t(0).position();

    p.c().ShufflePuzzle();
    p.Frames(30);
    EXPECT_EQ(p.t(0).position(), grouped);
    EXPECT_EQ(p.t(2).local_position(), p.piece(2).startPosition);
    for (int id = 3; id < 9; ++id) EXPECT_NE(p.t(id).position(), PlayFixture::Away(id)) << id;
}

TEST(ChangeHorizontalAreasSize, TakesTheNewSizeAnOffsetFromPieceZeroAndShuffles) {
    PlayFixture p;
    p.c().decomposeToBottom = false;
    // Only the right area is on, so every new target must lie to the right of the picture.
    p.c().decomposeToRight = true;
    p.c().horizontalAreaOffset = {3, 2, 1.5f};
    p.ScatterInARow();
    p.c().ChangeHorizontalAreasSize({2, 8, 1});
    EXPECT_EQ(p.c().horizontalAreasSize, (Vector3{2, 8, 1}));
    // x becomes half the width of piece 0 and y becomes 0, while z keeps the 1.5 set above. The
    // picture ends at x = 2.5, so the area starts at 2.5 + 0.5 = 3.
    EXPECT_EQ(p.c().horizontalAreaOffset, (Vector3{0.5f, 0, 1.5f}));
    // The right area now starts half a piece beyond the picture.
    for (int id = 0; id < 9; ++id) EXPECT_GE(p.piece(id).targetPosition.x, 3.0f) << id;
}

TEST(ReturnCurrentPiece, SendsTheHeldPieceHomeWithItsSolvedTurn) {
    PlayFixture p;
    p.c().randomizeRotation = true;
    p.ScatterInARow();
    // Without a held piece the call must do nothing, so piece 6 stays where the scatter put it.
    p.c().ReturnCurrentPiece(0);  // nothing held
    EXPECT_EQ(p.t(6).position(), PlayFixture::Away(6));

    // Turned by hand so that the return has a rotation to undo as well as a position. With
    // randomizeRotation on, the piece must still get its start rotation back.
    p.t(6).set_rotation(Quaternion::angle_axis(70, Vector3::forward()));
    p.c().currentPiece = 6;
    p.c().ReturnCurrentPiece(0);
    EXPECT_EQ(p.t(6).local_position(), p.piece(6).startPosition);
    EXPECT_EQ(p.t(6).local_rotation(), p.piece(6).startRotation);
}
