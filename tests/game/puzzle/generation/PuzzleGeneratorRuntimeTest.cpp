/*
 * Drives PuzzleGenerator_Runtime in a harness scene and checks what it builds: object tree, piece
 * positions, edges, saved keys and log lines. The Generator fixture supplies a generator with a
 * small tab shape and a settable clock; a test changes settings, passes a picture or file address,
 * then reads the controller, Grid() or GetSourceImage(). Pictures from an address are handed over
 * in Deliver(), which waits for the workers and steps a frame. Tab directions come from the shared
 * engine::Random, seeded from the clock, so the edge tests reseed it and replay the draws.
 */
#include "game/puzzle/generation/PuzzleGenerator_Runtime.hpp"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/testing/shared_threads.hpp"
#include "engine/image/png.hpp"
#include "engine/net/net_system.hpp"
#include "engine/physics2d/collider2d.hpp"
#include "engine/render/sprite.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/transform.hpp"
#include "engine/storage/preference_store.hpp"
#include "engine/testing/temporary_data_folder.hpp"
#include "engine/testing/harness.hpp"
#include "game/puzzle/model/PieceInfo.hpp"
#include "game/puzzle/play/GameController.hpp"
#include "tests/game/puzzle/generation/generation_pictures.hpp"

using engine::LogLevel;
using engine::Texture2D;
using engine::Vector3;

namespace {

constexpr int SW = 20;  // the tab shape's width

using generation_test::Picture;
using generation_test::TabShape;

// Gives each test a fresh scene with one generator at its default 2 x 2 grid. A test that needs
// another grid, scale or seed sets it before generating.
class Generator : public ::testing::Test {
protected:
    Generator() {
        auto& obj = h.object("Generator");
        gen = &obj.add_component<PuzzleGenerator_Runtime>();
        gen->subElement = TabShape();
        // The generator keeps the base size between two and four tab widths, so 40 is the smallest
        // value it leaves unchanged for a 20-pixel tab.
        gen->elementBaseSize = 2 * SW;
        // Captures this and reads ms at call time, so a test can pick the seed by assigning ms
        // after construction.
        gen->clockMillisecond = [this] { return ms; };
    }
    engine::PreferenceStore& prefs() { return engine::PreferenceStore::instance(); }
    // Waits for the download workers, then steps the frame that hands their results over.
    void Deliver() {
        // The wait must come first: a frame stepped while a worker is still loading would have
        // nothing to hand over, and the test would depend on timing.
        h.engine().system<engine::NetSystem>().wait_idle();
        h.frame();
    }
    std::size_t roots() { return h.scene().roots().size(); }

    // Declared before the harness, so the folder exists when the engine starts and is removed only
    // after the harness is destroyed.
    engine::TemporaryDataFolder data;
    engine::testkit::Harness h;
    // Not owned: the component belongs to its scene object and goes when that object is destroyed.
    PuzzleGenerator_Runtime* gen = nullptr;
    std::int32_t ms = 123;
};

TEST_F(Generator, BuildsTheTreeWithNamesOrderAndPreparedController) {
    gen->cols = 4;
    gen->rows = 3;
    PuzzleController* c = gen->CreatePuzzleFromImage(Picture(800, 600, "forest"));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(gen->puzzle.get(), c);
    engine::SceneObject& root = c->object();
    EXPECT_EQ(root.name(), "Puzzle_forest_4x3");
    EXPECT_EQ(root.transform().parent(), nullptr);
    EXPECT_TRUE(root.compare_tag(PuzzleController::MainTag));
    // The exact child count comes before the loop, which indexes children and c->pieces by the
    // same id and would otherwise run past the end.
    ASSERT_EQ(root.transform().child_count(), 12);
    ASSERT_EQ(c->pieces.size(), 12u);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) {
            // Ids run row by row from the top left: column 2 of row 1 is 1 * 4 + 2 = 6. Child
            // order, c->pieces, Grid() and PieceInfo all have to agree on this number.
            const int id = y * 4 + x;
            engine::Transform& piece = root.transform().child(id);
            EXPECT_EQ(piece.object().name(), "piece_" + std::to_string(x) + "x" + std::to_string(y));
            EXPECT_EQ(c->pieces[static_cast<std::size_t>(id)].transform.get(), &piece);
            auto* r = piece.object().get_component<engine::SpriteRenderer>();
            ASSERT_NE(r, nullptr);
            ASSERT_NE(r->sprite, nullptr);
            EXPECT_EQ(r->sprite->texture(), gen->Grid()[static_cast<std::size_t>(id)]->texture);
            EXPECT_FLOAT_EQ(r->sprite->pixels_per_unit(), 100.0f);
            // Generated pieces are picked by the pointer like stage pieces: an outline
            // collider around the piece's middle, and their id.
            ASSERT_NE(piece.object().get_component<PieceInfo>(), nullptr);
            EXPECT_EQ(piece.object().get_component<PieceInfo>()->pieceId, id);
            auto* col = piece.object().get_component<engine::PolygonCollider2D>();
            ASSERT_NE(col, nullptr);
            const engine::Vector3 middle = piece.position() + engine::Vector3{1, -1, 0};  // cells are 2 x 2 units
            EXPECT_TRUE(col->overlap_point({middle.x, middle.y})) << id;
            // Two units right and two down is the middle of the diagonal neighbour's cell. Tabs
            // reach only into side neighbours, so the outline must not cover it.
            EXPECT_FALSE(col->overlap_point({middle.x + 2, middle.y - 2})) << id;
        }
    EXPECT_EQ(root.transform().child(2).object().name(), "piece_2x0");
    EXPECT_EQ(root.transform().child(8).object().name(), "piece_0x2");

    // Settings land after Prepare, so the offsets are the generator's, not computed ones.
    EXPECT_FLOAT_EQ(c->allowedDistance, 0.75f);
    EXPECT_EQ(c->verticalAreaOffset, (Vector3{0, 1, 1}));
    EXPECT_EQ(c->horizontalAreaOffset, (Vector3{1, 0, 1}));
    EXPECT_EQ(c->horizontalAreasSize, (Vector3{22, 12, 5}));
    EXPECT_TRUE(c->autoVerticalAreaOffset);

    // The fallback of -1 can't be a grid size, so a key that was never written fails the check.
    EXPECT_EQ(prefs().get_int("Puzzle_forest_4x3_X", -1), 4);
    EXPECT_EQ(prefs().get_int("Puzzle_forest_4x3_Y", -1), 3);
}

TEST_F(Generator, PiecesSitOnTheGridForEitherAnchoring) {
    struct Case {
        PuzzleAnchor anchor;
        Vector3 first, last;
    };
    // The 800 x 600 picture makes a puzzle of 8 x 6 units. Centred, its top left corner is (-4,
    // 3), and the last piece, column 3 of row 2, sits at (-4 + 3 * 2, 3 - 2 * 2) = (2, -1).
    // Anchored top left, the same steps start from the origin and end at (6, -4).
    for (const Case& k : {Case{PuzzleAnchor::Center, {-4, 3, 0}, {2, -1, 0}},
                          Case{PuzzleAnchor::TopLeft, {0, 0, 0}, {6, -4, 0}}}) {
        SCOPED_TRACE(static_cast<int>(k.anchor));
        gen->cols = 4;
        gen->rows = 3;
        gen->anchoring = k.anchor;
        PuzzleController* c = gen->CreatePuzzleFromImage(Picture(800, 600, "forest"));
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->anchoring, k.anchor);
        EXPECT_EQ(c->transform().child(0).position(), k.first);
        EXPECT_EQ(c->transform().child(11).position(), k.last);
    }
}

TEST_F(Generator, PieceCountFollowsTheGridAndShadowsAreNoPieces) {
    struct Case {
        int cols, rows;
        bool shadows;
    };
    auto material = std::make_shared<engine::Material>("pieces");
    for (const Case& k : {Case{2, 2, false}, Case{3, 5, false}, Case{7, 4, true}, Case{2, 3, true}}) {
        SCOPED_TRACE(std::to_string(k.cols) + "x" + std::to_string(k.rows));
        gen->cols = k.cols;
        gen->rows = k.rows;
        gen->useShadows = k.shadows;
        gen->material = material;
        // The picture grows with the grid, so each cell stays 60 x 50 pixels whatever the case.
        PuzzleController* c = gen->CreatePuzzleFromImage(Picture(k.cols * 60, k.rows * 50, "lake"));
        ASSERT_NE(c, nullptr);
        const int n = k.cols * k.rows;
        // Holds with shadows on as well, because a shadow hangs under its piece and not under the
        // root; code that walks the root's children can take each one for a piece.
        ASSERT_EQ(c->transform().child_count(), n);
        EXPECT_EQ(c->pieces.size(), static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) {
            engine::Transform& piece = c->transform().child(i);
            EXPECT_EQ(piece.object().get_component<engine::SpriteRenderer>()->material(), material);
            if (!k.shadows) {
                EXPECT_EQ(piece.child_count(), 0);
                continue;
            }
            ASSERT_EQ(piece.child_count(), 1);
            engine::SceneObject& shadow = piece.child(0).object();
            EXPECT_EQ(shadow.name(), piece.object().name() + "_Shadow");
            EXPECT_EQ(piece.child(0).local_position(), (Vector3{0.1f, -0.1f, 1}));
            auto* sr = shadow.get_component<engine::SpriteRenderer>();
            ASSERT_NE(sr, nullptr);
            EXPECT_EQ(sr->sorting_order, -1);
            EXPECT_FLOAT_EQ(sr->color.a, 0.5f);
            EXPECT_EQ(sr->material(), nullptr);  // copied before the material was set
            // Compares the pointers: piece and shadow share one sprite, so no second cut is made
            // for the shadow.
            EXPECT_EQ(sr->sprite, piece.object().get_component<engine::SpriteRenderer>()->sprite);
        }
    }
}

TEST_F(Generator, SettingsOutsideTheirLimitsAreWrittenBack) {
    // A wider tab than the fixture's moves the base size limits to 2 * 40 = 80 and 4 * 40 = 160.
    gen->subElement = TabShape(40, 10);
    struct Case {
        int cols, rows, base, ppu;
        int wantCols, wantRows, wantBase, wantPpu;
    };
    // The first two cases cross each limit once from below and once from above: grid sides are
    // held to 2..35 and pixels per unit to 10..1024. The third lies inside them all and must come
    // back unchanged.
    for (const Case& k : {Case{1, 40, 50, 5, 2, 35, 80, 10}, Case{36, 0, 500, 2000, 35, 2, 160, 1024},
                          Case{5, 6, 100, 64, 5, 6, 100, 64}}) {
        gen->cols = k.cols;
        gen->rows = k.rows;
        gen->elementBaseSize = k.base;
        gen->pixelsPerUnit = k.ppu;
        ASSERT_NE(gen->CreatePuzzleFromImage(Picture(700, 700, "p")), nullptr);
        EXPECT_EQ(gen->cols, k.wantCols);
        EXPECT_EQ(gen->rows, k.wantRows);
        EXPECT_EQ(gen->elementBaseSize, k.wantBase);
        EXPECT_EQ(gen->pixelsPerUnit, k.wantPpu);
        EXPECT_EQ(gen->puzzle->transform().child_count(), k.wantCols * k.wantRows);
    }
}

TEST_F(Generator, ScaledPictureRoundsHalvesToEvenAndLosesItsName) {
    // Half of 5 x 7 is 2.5 x 3.5. Rounding halves to even gives 2 x 4, where rounding them up
    // would give 3 x 4.
    gen->imageScale = 0.5f;
    gen->CreatePuzzleFromImage(Picture(5, 7, "tiny"));  // too small to cut; the size is the point
    ASSERT_NE(gen->GetSourceImage(), nullptr);
    EXPECT_EQ(gen->GetSourceImage()->width(), 2);
    EXPECT_EQ(gen->GetSourceImage()->height(), 4);

    gen->imageScale = 0.5f;
    PuzzleController* c = gen->CreatePuzzleFromImage(Picture(400, 300, "forest"));
    ASSERT_NE(c, nullptr);
    // The scaled copy has no name, so nothing stands between the two underscores. The preference
    // keys seen elsewhere start with this same object name.
    EXPECT_EQ(c->object().name(), "Puzzle__2x2");

    gen->imageScale = 1;
    auto picture = Picture(400, 300, "forest");
    ASSERT_NE(gen->CreatePuzzleFromImage(picture), nullptr);
    EXPECT_EQ(gen->GetSourceImage(), picture);  // cut as given, not copied
}

// The edge rule on a reseeded generator, drawn in the order the grid is walked.
std::vector<std::array<int, 4>> ExpectedEdges(int cols, int rows, std::int32_t seed) {
    // Reseeds the shared generator, so a caller that wants a number from the earlier sequence has
    // to draw it before calling this.
    engine::Random::seed(seed);
    std::vector<std::array<int, 4>> e(static_cast<std::size_t>(cols * rows));  // top, left, bottom, right
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < cols; ++x) {
            auto& c = e[static_cast<std::size_t>(y * cols + x)];
            // Top and left are not drawn: they negate the bottom of the cell above and the right
            // of the cell before, so a tab (1) always faces a blank (-1). Row order guarantees
            // that both neighbours are already filled in.
            c[0] = y == 0 ? 0 : -e[static_cast<std::size_t>((y - 1) * cols + x)][2];
            c[1] = x == 0 ? 0 : -e[static_cast<std::size_t>(y * cols + x - 1)][3];
            // A draw of -1 stays -1 and a draw of 0 becomes 1, so an inner edge is never flat.
            // Border edges are 0 and use up no draw, which matters for the sequence.
            c[2] = y == rows - 1 ? 0 : engine::Random::range(-1, 1) * 2 + 1;
            c[3] = x == cols - 1 ? 0 : engine::Random::range(-1, 1) * 2 + 1;
        }
    return e;
}

TEST_F(Generator, TabsFollowTheClockSeedAndMatchTheirNeighbours) {
    for (std::int32_t seed : {0, 123, 999}) {
        SCOPED_TRACE(seed);
        ms = seed;
        gen->cols = 5;
        gen->rows = 4;
        ASSERT_NE(gen->CreatePuzzleFromImage(Picture(500, 400, "p")), nullptr);
        // Takes the next number after the generation, before ExpectedEdges reseeds. If the
        // generator made one draw more or fewer than the replay, the two numbers would come from
        // different places in the sequence.
        const std::int32_t after = engine::Random::range(0, 1 << 30);
        const auto want = ExpectedEdges(5, 4, seed);
        // The generation draws exactly the inner edges and nothing else.
        EXPECT_EQ(engine::Random::range(0, 1 << 30), after);
        int inner = 0;
        for (std::size_t i = 0; i < want.size(); ++i) {
            const PuzzleElement& el = *gen->Grid()[i];
            EXPECT_EQ((std::array<int, 4>{el.top, el.left, el.bottom, el.right}), want[i]) << "cell " << i;
            inner += (el.bottom != 0) + (el.right != 0);
        }
        EXPECT_EQ(inner, 3 * 5 + 4 * 4);  // bottoms above the last row, rights left of the last column
    }
}

// The cores cut the pieces; the pieces are those of one thread, pixel for pixel.
TEST_F(Generator, PiecesCutOnManyThreadsEqualTheOneThreadCut) {
    auto picture = std::make_shared<Texture2D>(500, 400);
    std::uint32_t n = 2166136261u;
    // Gives neighbouring pixels different colours and some of them alpha 200, so a shifted or
    // wrongly masked pixel shows up in the comparison; a plain picture would hide it.
    for (engine::Color32& c : picture->pixels()) {
        n = (n ^ 0x5Au) * 16777619u;
        c = {static_cast<std::uint8_t>(n), static_cast<std::uint8_t>(n >> 8), static_cast<std::uint8_t>(n >> 16),
             static_cast<std::uint8_t>(n % 3 == 0 ? 200 : 255)};
    }
    picture->set_name("noise");
    gen->cols = 5;
    gen->rows = 4;
    std::vector<std::vector<engine::Color32>> cuts[2];
    std::vector<engine::Vector2> pivots[2];
    const int threads[2] = {1, 6};
    // Both rounds use the same ms and therefore the same edges, which leaves the thread count as
    // the only setting that differs.
    for (int k = 0; k < 2; ++k) {
        const engine::testkit::ScopedSharedThreads pool(threads[k]);
        ASSERT_NE(gen->CreatePuzzleFromImage(picture), nullptr);
        for (const auto& el : gen->Grid()) {
            // Copies the pixels out, because the next round generates again and Grid() then
            // describes the new pieces.
            cuts[k].push_back(el->texture->pixels());
            pivots[k].push_back(el->pivot);
        }
    }
    // Rules out a pass on two empty lists: 5 x 4 cells must give 20 pieces.
    ASSERT_EQ(cuts[0].size(), 20u);
    EXPECT_TRUE(cuts[0] == cuts[1]);
    EXPECT_TRUE(pivots[0] == pivots[1]);
}

TEST_F(Generator, TwoByTwoDrawsBottomThenRightInRowOrder) {
    gen->CreatePuzzleFromImage(Picture(200, 200, "p"));
    engine::Random::seed(ms);
    // Elements of a braced list are evaluated left to right, so d holds the draws in sequence.
    // Cell 0 uses two, cell 1 only a bottom, cell 2 only a right and cell 3 none.
    const int d[] = {engine::Random::range(-1, 1) * 2 + 1, engine::Random::range(-1, 1) * 2 + 1,
                     engine::Random::range(-1, 1) * 2 + 1, engine::Random::range(-1, 1) * 2 + 1};
    const auto& g = gen->Grid();
    EXPECT_EQ(g[0]->bottom, d[0]);
    EXPECT_EQ(g[0]->right, d[1]);
    EXPECT_EQ(g[1]->bottom, d[2]);
    EXPECT_EQ(g[2]->right, d[3]);
    EXPECT_EQ(g[3]->bottom, 0);
    EXPECT_EQ(g[3]->right, 0);
    EXPECT_EQ(g[3]->top, -d[2]);
    EXPECT_EQ(g[3]->left, -d[3]);
}

TEST_F(Generator, FailuresCreateNothingAndWriteNoKeys) {
    engine::LogCapture log;
    const std::size_t before = roots();

    gen->CreatePuzzleFromImage(nullptr);  // no picture at scale 1: the cutting fails
    EXPECT_TRUE(log.contains(LogLevel::Warning, "<color=red>SOMETHING WENT WRONG!</color> \n"));
    // The warning carries the generator's object as context, unlike the lines of a failed load,
    // which carry none.
    EXPECT_EQ(log.entries().back().context, &gen->object());
    EXPECT_FALSE(gen->puzzle);

    log.clear();
    gen->subElement = nullptr;
    // Without a tab shape the call logs one error and returns null. The log is cleared between the
    // cases so that each count covers one call.
    EXPECT_EQ(gen->CreatePuzzleFromImage(Picture(200, 200, "p")), nullptr);
    EXPECT_EQ(log.count(LogLevel::Error), 1u);

    log.clear();
    gen->subElement = TabShape();
    // At a scale other than 1 the picture has to be resized first, so a null picture ends in an
    // error here and not in the warning above.
    gen->imageScale = 2;
    EXPECT_EQ(gen->CreatePuzzleFromImage(nullptr), nullptr);
    EXPECT_EQ(log.count(LogLevel::Error), 1u);

    // Checked after all three failures: no half-built root may stay in the scene, and no grid size
    // may be saved for a puzzle that doesn't exist.
    EXPECT_EQ(roots(), before);
    EXPECT_EQ(prefs().size(), 0u);
}

TEST_F(Generator, PictureFromAFileAddressIsCutWhenItArrives) {
    engine::Texture2D png(300, 200, {200, 100, 50, 255});
    ASSERT_TRUE(engine::save_png(png, data / "meadow.png"));

    gen->CreateFromExternalImage("file://" + (data / "meadow.png").string());
    // The call returns before the picture is there, so callers can't use gen->puzzle straight
    // away.
    EXPECT_FALSE(gen->puzzle);
    ASSERT_NE(gen->GetSourceImage(), nullptr);
    EXPECT_EQ(gen->GetSourceImage()->width(), 1);  // placeholder while loading

    Deliver();
    ASSERT_TRUE(gen->puzzle);
    // The puzzle takes its name from the file name without the extension.
    EXPECT_EQ(gen->puzzle->object().name(), "Puzzle_meadow_2x2");
    EXPECT_EQ(gen->GetSourceImage()->width(), 300);
    EXPECT_EQ(prefs().get_int("Puzzle_meadow_2x2_X"), 2);
}

TEST_F(Generator, FailedLoadLogsThreeLinesAndLeavesNoPuzzle) {
    engine::LogCapture log;
    const std::string address = "file://" + (data / "nothing-here.png").string();
    gen->CreateFromExternalImage(address);
    Deliver();
    ASSERT_EQ(log.entries().size(), 3u);
    EXPECT_EQ(log.entries()[0].level, LogLevel::Warning);
    EXPECT_EQ(log.entries()[0].message, "Probably this is wrong external source: " + address);
    EXPECT_EQ(log.entries()[1].level, LogLevel::Info);
    EXPECT_EQ(log.entries()[1].message,
              "DON'T FORGET: the path should starts from 'http://'(for online image) or from 'file://'(for local)");
    EXPECT_EQ(log.entries()[2].level, LogLevel::Info);
    // Only the file name is required here, which leaves the wording of the load error free to
    // change.
    EXPECT_NE(log.entries()[2].message.find("nothing-here.png"), std::string::npos);
    for (const auto& e : log.entries()) EXPECT_EQ(e.context, nullptr);
    EXPECT_FALSE(gen->puzzle);
    EXPECT_EQ(gen->GetSourceImage()->width(), 1);

    // A refused scheme fails the same way, and a direct generation still works afterwards.
    log.clear();
    gen->CreateFromExternalImage("ftp://example.com/a.png");
    // No worker is waited for: the refusal has to be reported within two frames.
    h.frames(2);
    EXPECT_EQ(log.entries().size(), 3u);
    EXPECT_NE(gen->CreatePuzzleFromImage(Picture(200, 200, "p")), nullptr);
}

}  // namespace

namespace {

class GeneratorLoads : public Generator {
protected:
    // Done in SetUp because ASSERT macros return from the function and can't be used in a
    // constructor; a failure here also skips the test body.
    void SetUp() override {
        ASSERT_TRUE(engine::save_png(engine::Texture2D(200, 100, {1, 2, 3, 255}), data / "wide.png"));
        ASSERT_TRUE(engine::save_png(engine::Texture2D(100, 200, {4, 5, 6, 255}), data / "tall.png"));
    }
    std::string address(const std::string& name) { return "file://" + (data / name).string(); }
};

// Starts the second load before the first is delivered, so a load that replaced its predecessor
// would lose the wide puzzle. Which of the two gen->puzzle ends up holding is left open.
TEST_F(GeneratorLoads, EachLoadUnderWayMakesItsOwnPuzzle) {
    gen->CreateFromExternalImage(address("wide.png"));
    gen->CreateFromExternalImage(address("tall.png"));
    Deliver();
    EXPECT_NE(h.scene().find("Puzzle_wide_2x2"), nullptr);
    EXPECT_NE(h.scene().find("Puzzle_tall_2x2"), nullptr);
    ASSERT_TRUE(gen->puzzle);
}

TEST_F(GeneratorLoads, LoadEndsWithTheGenerator) {
    const std::size_t before = roots();
    gen->CreateFromExternalImage(address("wide.png"));
    // From here on gen must not be used, since its object is gone once the destroys have run.
    h.scene().destroy(gen->object());
    h.scene().run_destroys();  // as at the end of the frame, before the picture can arrive
    Deliver();
    EXPECT_EQ(h.scene().find("Puzzle_wide_2x2"), nullptr);
    EXPECT_EQ(roots(), before - 1);  // only the generator's own object went
}

}  // namespace

namespace {

TEST_F(Generator, PlayControllerTakesTheGeneratedPuzzleAndScattersIt) {
    auto& play = h.object("PlayController").add_component<GameController>();
    gen->cols = 3;
    gen->rows = 2;
    PuzzleController* c = gen->CreatePuzzleFromImage(Picture(300, 200, "garden"));
    ASSERT_NE(c, nullptr);
    // Set before the switch, so a clock read while the pieces are scattered gives 5 on every run.
    c->clockMillisecond = [] { return 5; };
    play.SwitchPuzzle(c, nullptr);
    EXPECT_EQ(play.puzzle.get(), c);
    // Each of the 3 x 2 pieces must be listed as moved, so the puzzle doesn't start out assembled.
    EXPECT_EQ(c->movedPieces.size(), 6u);
    EXPECT_FALSE(c->IsAssembled());
}

}  // namespace
