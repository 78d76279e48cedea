/*
 * Checks how puzzle progress is saved to the preference store, read back and reset. A save
 * consists of two texts: the ids of pieces that were not moved, and one entry with position and
 * turn for each listed move. Loading sends the first set home, places the second and, if positions
 * were read, schedules a delayed regrouping of touching neighbours. The tests write or read these
 * texts directly, so they pin the exact format as well as the behaviour. The last table covers a
 * small method that only writes log lines.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>

#include "engine/core/log.hpp"
#include "engine/storage/preference_store.hpp"
#include "tests/game/puzzle/model/PlayFixture.hpp"

using namespace engine;
using puzzle_test::FixtureOptions;
using puzzle_test::PlayFixture;
using puzzle_test::PuzzleFixture;

namespace {

// The tests pass just this key to the controller. The second text is stored under the same key
// with "_Positions" appended, so the two constants have to change together.
const std::string kKey = "Puzzle";
const std::string kPositionsKey = "Puzzle_Positions";

PreferenceStore& Store() { return PreferenceStore::instance(); }

Quaternion Turn(float degrees) { return Quaternion::angle_axis(degrees, Vector3::forward()); }

// Tells a missing key from a stored empty text, which the save tests treat as different outcomes.
std::optional<std::string> Text(const std::string& key) {
    if (!Store().has_key(key)) return std::nullopt;
    return Store().get_string(key);
}

}  // namespace

// ---------------------------------------------------------------- saving

TEST(SaveProgress, WritesThePlacedIdsAndEveryMovedPieceInListOrder) {
    PlayFixture p(FixtureOptions{.cols = 5, .rows = 1});
    // Piece 2 is moved before piece 1 so that list order and id order differ; the saved text has
    // to follow the list.
    p.c().MovePiece(2, {-3.5f, 1.25f, 0.299f}, false, 0);
    p.t(2).set_rotation(Turn(90));
    // Values chosen for the number format: a very small one, one with more than seven significant
    // digits and a whole number.
    p.c().MovePiece(1, {5e-05f, 12345678, -2}, false, 0);
    p.t(1).set_rotation(Turn(-45));

    p.c().SaveProgress(kKey);
    EXPECT_EQ(Text(kKey), "0|3|4|");
    // Each entry is id/x/y/z/angle with a closing bar. Numbers carry at most seven significant
    // digits, so 12345678 is rounded to 1.234568E+07. The angle is written in the range from 0 up,
    // so -45 becomes 315.
    EXPECT_EQ(Text(kPositionsKey), "2/-3.5/1.25/0.299/90|1/5E-05/1.234568E+07/-2/315|");
}

// The moved list is not freed of duplicates on saving. Here the same id gets in through two calls
// that leave the piece at its home position of (1, 0, 0).
TEST(SaveProgress, AnIdListedTwiceIsWrittenTwice) {
    PlayFixture p(FixtureOptions{.cols = 3, .rows = 1});
    p.c().changeOnlyRotation = true;
    const std::vector<std::int32_t> only{1};
    p.c().DecomposePuzzle(false, &only);
    p.c().DecomposePuzzle(true, &only);
    p.c().SaveProgress(kKey);
    EXPECT_EQ(Text(kKey), "0|2|");
    EXPECT_EQ(Text(kPositionsKey), "1/1/0/0/0|1/1/0/0/0|");
}

namespace {

// An empty optional means that the key must not exist; an empty string means it exists without
// content.
struct SaveCase {
    const char* name;
    bool moveAll;
    bool positionSaving;
    std::optional<std::string> placed;
    std::optional<std::string> positions;
};

void PrintTo(const SaveCase& c, std::ostream* os) { *os << c.name; }

class SaveTable : public ::testing::TestWithParam<SaveCase> {};

}  // namespace

// The existing but empty first text matters for loading, where a missing key ends the load with a
// log line while an empty one does not.
TEST_P(SaveTable, WritesBothTextsEvenWhenEmpty) {
    const SaveCase& k = GetParam();
    PlayFixture p(FixtureOptions{.cols = 3, .rows = 1});
    p.c().enablePositionSaving = k.positionSaving;
    if (k.moveAll)
        for (int id = 0; id < 3; ++id) p.c().MovePiece(id, {static_cast<float>(id), 4, 0}, false, 0);
    p.c().SaveProgress(kKey);
    EXPECT_EQ(Text(kKey), k.placed);
    EXPECT_EQ(Text(kPositionsKey), k.positions);
}

// With nothing moved the position text is empty but present. With position saving off its key is
// not written at all, and the moved pieces are then found in neither text.
INSTANTIATE_TEST_SUITE_P(
    SaveProgress, SaveTable,
    ::testing::Values(SaveCase{"NothingMoved", false, true, "0|1|2|", ""},
                      SaveCase{"EverythingMoved", true, true, "", "0/0/4/0/0|1/1/4/0/0|2/2/4/0/0|"},
                      SaveCase{"WithoutPositions", true, false, "", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- loading

TEST(LoadProgress, ARoundTripPutsEveryPieceBackWithItsSavedTurn) {
    // Declared outside the inner scope because the first fixture is gone before the second one
    // starts. The texts are written to the store again by hand, so the test does not rely on the
    // store keeping them.
    std::string placed, positions;
    std::vector<Vector3> where(9);
    std::vector<float> turn(9);
    {
        PlayFixture p;
        p.c().randomizeRotation = true;
        // A fixed clock reading takes the real time out of the run.
        p.c().clockMillisecond = [] { return 321; };
        p.c().DecomposePuzzle(false);
        // 40 frames at 1/64 s are 0.625 s, time for the scattered pieces to move before their
        // poses are saved and recorded.
        p.Frames(40);
        p.c().ReturnPiece(4, 0);  // home, listed as moved still
        p.c().SaveProgress(kKey);
        placed = *Text(kKey);
        positions = *Text(kPositionsKey);
        for (int id = 0; id < 9; ++id) {
            where[static_cast<std::size_t>(id)] = p.t(id).position();
            turn[static_cast<std::size_t>(id)] = p.t(id).euler_angles().z;
        }
    }

    PlayFixture q;
    q.c().randomizeRotation = true;
    // Each piece starts with a different wrong turn, from 5 degrees for piece 0 to 109 for piece
    // 8. A load that added the saved angle to the present one would fail.
    for (int id = 0; id < 9; ++id) q.t(id).set_rotation(Turn(static_cast<float>(13 * id + 5)));
    Store().set_string(kKey, placed);
    Store().set_string(kPositionsKey, positions);
    q.c().LoadProgress(kKey);

    EXPECT_EQ(q.c().currentPiece, -1);
    // Put back on its solved place, piece 4 no longer counts as moved.
    EXPECT_EQ(q.c().movedPieces, (std::vector<std::int32_t>{0, 1, 2, 3, 5, 6, 7, 8}));
    for (int id = 0; id < 9; ++id) {
        const Vector3 w = where[static_cast<std::size_t>(id)];
        // Seven significant digits of each value.
        EXPECT_NEAR(q.t(id).position().x, w.x, 1e-5f) << id;
        EXPECT_NEAR(q.t(id).position().y, w.y, 1e-5f) << id;
        EXPECT_NEAR(q.t(id).position().z, w.z, 1e-5f) << id;
        EXPECT_NEAR(q.t(id).euler_angles().z, turn[static_cast<std::size_t>(id)], 1e-3f) << id;
    }
}

TEST(LoadProgress, APieceEndsWithExactlyTheSavedZAngle) {
    PlayFixture p(FixtureOptions{.cols = 3, .rows = 1});
    p.c().randomizeRotation = true;
    for (const float saved : {0.0f, 37.5f, 90.0f, 181.25f, 270.0f, 359.5f}) {
        // Starts from 134 degrees in each round, so the result has to come from the text and not
        // from the round before.
        p.t(1).set_rotation(Quaternion::euler(0, 0, 123) * Turn(11));
        // The empty first text is needed: without that key the load would stop before reading
        // positions.
        Store().set_string(kKey, "");
        Store().set_string(kPositionsKey, "1/2/3/4/" + format_g7(saved) + "|");
        p.c().LoadProgress(kKey);
        EXPECT_FLOAT_EQ(p.t(1).euler_angles().z, saved) << saved;
        EXPECT_EQ(p.t(1).position(), (Vector3{2, 3, 4}));
    }
}

// Pieces 3 and 4 are loaded one unit apart at different depths, piece 7 five units further right.
// After the delay the first two share a group and 7 stays loose.
TEST(LoadProgress, TouchingNeighboursJoinATenthOfASecondLater) {
    PlayFixture p(FixtureOptions{.groups = true});
    Store().set_string(kKey, "0|1|2|");
    Store().set_string(kPositionsKey, "3/-3/-6/0.3/0|4/-2/-6/0.6/0|7/3/-6/0.9/0|");
    p.c().LoadProgress(kKey);
    EXPECT_TRUE(p.c().is_invoking("TryToClampAllGroups"));
    // 6/64 s is 0.094 and still below the delay of 0.1 s; the seventh frame reaches 0.109 and runs
    // the regrouping.
    p.Frames(6);  // 6/64 s
    EXPECT_EQ(p.t(3).parent(), &p.f.root->transform());
    p.Frames(1);
    ASSERT_NE(p.t(3).parent(), &p.f.root->transform());
    EXPECT_EQ(p.t(3).parent(), p.t(4).parent());
    EXPECT_EQ(p.t(7).parent(), &p.f.root->transform());
    EXPECT_EQ(p.c().ungroupedPieces, (std::vector<std::int32_t>{7}));
}

namespace {

// Describes the two stored texts and where the pieces should end. A piece found in neither home
// nor placedAt must not have moved.
struct LoadCase {
    const char* name;
    std::optional<std::string> placed;
    std::optional<std::string> positions;
    bool randomizeRotation;
    std::set<int> home;
    std::map<int, Vector3> placedAt;
    bool regroupScheduled;
    const char* logLine;  // or none
};

void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }

class LoadTable : public ::testing::TestWithParam<LoadCase> {};

}  // namespace

TEST_P(LoadTable, SkipsWhatCannotBeRead) {
    const LoadCase& k = GetParam();
    PlayFixture p;
    p.c().randomizeRotation = k.randomizeRotation;
    // Gives each piece a known place away from home before the load, so a skipped entry shows as a
    // piece still lying there.
    p.ScatterInARow();
    // An empty optional leaves the key out of the store instead of writing an empty text.
    if (k.placed) Store().set_string(kKey, *k.placed);
    if (k.positions) Store().set_string(kPositionsKey, *k.positions);

    LogCapture log;
    EXPECT_NO_THROW(p.c().LoadProgress(kKey));
    for (int id = 0; id < 9; ++id) {
        if (k.home.count(id)) {
            // Home is compared in local coordinates because the start positions are recorded that
            // way; loaded positions are world coordinates.
            EXPECT_EQ(p.t(id).local_position(), p.piece(id).startPosition) << id;
        } else if (auto it = k.placedAt.find(id); it != k.placedAt.end()) {
            EXPECT_EQ(p.t(id).position(), it->second) << id;
        } else {
            EXPECT_EQ(p.t(id).position(), PlayFixture::Away(id)) << id;
        }
    }
    // Depends on whether a position text was read, not on whether one of its entries was usable.
    EXPECT_EQ(p.c().is_invoking("TryToClampAllGroups"), k.regroupScheduled);
    EXPECT_EQ(p.c().currentPiece, -1);
    if (k.logLine) {
        // Fatal, because the next lines index the first entry and must not run on an empty log.
        ASSERT_EQ(log.entries().size(), 1u);
        EXPECT_EQ(log.entries()[0].level, LogLevel::Info);
        EXPECT_EQ(log.entries()[0].message, k.logLine);
        EXPECT_EQ(log.entries()[0].context, p.f.root);
    } else {
        EXPECT_TRUE(log.entries().empty());
    }
}

// An unreadable entry is skipped and the rest still count. Among the placed ids "+6" is accepted,
// while " 5" with its leading space, the fraction and the ids outside the board are not. Among the
// positions, entries with too few fields, an empty angle, a bad id or "nan" are dropped, but a
// surplus sixth field does no harm. With turning on, four fields are too few, yet the regrouping
// is still scheduled.
INSTANTIATE_TEST_SUITE_P(
    LoadProgress, LoadTable,
    ::testing::Values(
        LoadCase{"MissingKey", std::nullopt, "4/1/2/3/0|", false, {}, {}, false, "No saved data found for: <i>Puzzle</i>"},
        LoadCase{"EmptyText", "", std::nullopt, false, {}, {}, false, nullptr},
        LoadCase{"PositionsOnly", "", "4/1/2/3/0|", false, {}, {{4, {1, 2, 3}}}, true, nullptr},
        // Text after the last bar is no entry; a negative id would have picked a random piece.
        LoadCase{"BadPlacedIds", "1|x|2.5||-1|99| 5|+6|3", std::nullopt, false, {1, 6}, {}, false, nullptr},
        LoadCase{"BadPositionEntries",
                 "",
                 "4/1/2/3/45|junk|5/1/2|6/a/2/3/0|7/1/2/3/|-2/1/1/1/0|12/1/1/1/0|8/1/2/3/0/extra|0/1/2/nan/0|",
                 true,
                 {},
                 {{4, {1, 2, 3}}, {8, {1, 2, 3}}},
                 true,
                 nullptr},
        // Without turning the angle is not read, so four fields are enough.
        LoadCase{"FourFieldsWithoutTurning", "", "7/1/2/3|6/1/2/3/x|", false, {}, {{7, {1, 2, 3}}, {6, {1, 2, 3}}},
                 true, nullptr},
        LoadCase{"FourFieldsWithTurning", "", "7/1/2/3|", true, {}, {}, true, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// A position text left over from an earlier setting is ignored completely: piece 4 stays where it
// was and no regrouping is scheduled.
TEST(LoadProgress, WithPositionSavingOffOnlyThePlacedPiecesMove) {
    PlayFixture p;
    p.c().enablePositionSaving = false;
    p.ScatterInARow();
    Store().set_string(kKey, "2|5|");
    Store().set_string(kPositionsKey, "4/1/2/3/0|");
    p.c().LoadProgress(kKey);
    EXPECT_EQ(p.t(2).local_position(), p.piece(2).startPosition);
    EXPECT_EQ(p.t(5).local_position(), p.piece(5).startPosition);
    EXPECT_EQ(p.t(4).position(), PlayFixture::Away(4));
    EXPECT_FALSE(p.c().is_invoking("TryToClampAllGroups"));
}

// A store that cannot be used does not stop the caller: the failure ends inside the load as one
// error line, and no piece is left selected.
TEST(LoadProgress, WithoutAStoreNothingEscapes) {
    PuzzleFixture f;  // no data folder
    LogCapture log;
    EXPECT_NO_THROW(f.controller->LoadProgress(kKey));
    EXPECT_EQ(log.count(LogLevel::Error), 1u);
    EXPECT_EQ(f.controller->currentPiece, -1);
}

// ---------------------------------------------------------------- reset

TEST(ResetProgress, BringsEveryPieceHomeAndForgetsTheSave) {
    PlayFixture p(FixtureOptions{.groups = true});
    p.c().assembleInAnyPlace = true;
    p.ScatterInARow();
    // Pieces 0 and 1 lie side by side far from their home, so that they can form a group the reset
    // has to dissolve.
    p.t(0).set_position({-3, -6, 0});
    p.t(1).set_position({-2, -6, 0});
    ASSERT_TRUE(PuzzlePieceGroup::MergeGroupsOrPieces(p.piece(0), p.piece(1), p.c()));
    // Taken while the group exists; it turns empty when the object is destroyed, which is checked
    // after some frames have passed.
    const Ref<SceneObject> oldGroup = &p.t(0).parent()->object();
    // Turns the group rather than the pieces. Once the group is dissolved, piece 0 must still show
    // these 30 degrees.
    p.t(0).parent()->set_rotation(Turn(30));
    p.c().SaveProgress(kKey);
    p.c().LoadProgress(kKey);  // schedules a regroup
    p.c().MovePiece(7, {6, 6, 0}, false, 0.5f);  // a glide under way
    // Together with the glide and the scheduled regrouping this leaves as much as possible under
    // way: a held piece, a drop in progress and filled lists.
    p.c().currentPiece = 7;
    p.c().state = PuzzleState::DropPiece;

    p.c().ResetProgress(kKey);
    EXPECT_FALSE(Store().has_key(kKey));
    EXPECT_FALSE(Store().has_key(kPositionsKey));
    EXPECT_EQ(p.c().state, PuzzleState::None);
    EXPECT_EQ(p.c().currentPiece, -1);
    EXPECT_TRUE(p.c().movedPieces.empty());
    EXPECT_TRUE(p.c().ungroupedPieces.empty());
    EXPECT_TRUE(p.c().overlappedPieces.empty());
    // A regrouping left on the schedule would run on the fresh board a moment later.
    EXPECT_FALSE(p.c().is_invoking("TryToClampAllGroups"));
    for (int id = 0; id < 9; ++id) {
        EXPECT_EQ(p.t(id).parent(), &p.f.root->transform()) << id;
        EXPECT_EQ(p.t(id).local_position(), p.piece(id).startPosition) << id;
    }
    // Turns stay as they were.
    EXPECT_NEAR(p.t(0).euler_angles().z, 30.0f, 1e-3f);

    // 20 frames are 0.31 s, inside the half second the glide would have taken. A glide that was
    // not stopped would have pulled piece 7 off its home place by now.
    p.Frames(20);
    EXPECT_EQ(p.t(7).local_position(), p.piece(7).startPosition);  // the glide ended
    EXPECT_FALSE(oldGroup);

    // A fresh game whose moved pieces form one group counts as assembled anywhere.
    p.c().MovePiece(3, {-3, -6, 0}, false, 0);
    p.c().MovePiece(4, {-2, -6, 0}, false, 0);
    // A join right after the reset also shows that no leftover membership gets in the way.
    ASSERT_TRUE(PuzzlePieceGroup::MergeGroupsOrPieces(p.piece(3), p.piece(4), p.c()));
    p.c().CreateUngroupedPiecesList();
    // Only the two moved pieces need to share a group. The seven others were not moved since the
    // reset and do not count against it.
    EXPECT_TRUE(p.c().IsAssembled());
}

// ---------------------------------------------------------------- diagnostics

namespace {

// Pairs the present state of piece 0 with the requested one; lines is the number of log entries
// expected.
struct ActiveCase {
    const char* name;
    bool pieceActive;
    bool asked;
    std::size_t lines;
};

void PrintTo(const ActiveCase& c, std::ostream* os) { *os << c.name; }

class SetPiecesActiveTable : public ::testing::TestWithParam<ActiveCase> {};

}  // namespace

TEST_P(SetPiecesActiveTable, OnlyWritesOneLinePerPieceWhenPieceZeroDiffers) {
    const ActiveCase& k = GetParam();
    PlayFixture p(FixtureOptions{.cols = 3, .rows = 1});
    // Only piece 0 is changed, since its state alone decides whether anything is logged.
    p.f.pieceObjects[0]->set_active(k.pieceActive);
    LogCapture log;
    p.c().SetPiecesActive(k.asked);
    ASSERT_EQ(log.entries().size(), k.lines);
    for (std::size_t i = 0; i < k.lines; ++i) EXPECT_EQ(log.entries()[i].message, "pieces" + std::to_string(i));
    // The state is the same as before the call, even where the other one was asked for: the method
    // reports and switches nothing.
    EXPECT_EQ(p.f.pieceObjects[0]->active_self(), k.pieceActive);
    EXPECT_TRUE(p.f.pieceObjects[1]->active_self());
}

// Lines appear only when the request differs from the state of piece 0, and then one for each of
// the three pieces, "pieces0" to "pieces2".
INSTANTIATE_TEST_SUITE_P(SetPiecesActive, SetPiecesActiveTable,
                         ::testing::Values(ActiveCase{"AlreadyActive", true, true, 0},
                                           ActiveCase{"AskedInactive", true, false, 3},
                                           ActiveCase{"AskedActive", false, true, 3},
                                           ActiveCase{"AlreadyInactive", false, false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });
