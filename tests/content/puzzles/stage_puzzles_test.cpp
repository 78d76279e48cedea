/*
 * Checks the forty stage puzzles as they stand in the scene: their objects and materials, the fit
 * of their pieces, what a pointer would pick, and where scattered pieces can land. One harness,
 * one set of paintings and one stage root are built for the whole suite and shared by its tests,
 * so a test that activates a stage or moves a piece has to undo it. In each stage child 0 is the
 * background and the pieces follow in id order, and the tests use that order to match objects with
 * the controller's records and with the cutting plan. Positions pass between picture pixels and
 * world units through two helpers in the fixture.
 */
#include "content/puzzles/stage_puzzles.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/physics2d/collider2d.hpp"
#include "engine/physics2d/physics2d.hpp"
#include "engine/testing/harness.hpp"
#include "game/puzzle/model/PieceInfo.hpp"
#include "game/puzzle/model/PuzzleController.hpp"

namespace cp = content::puzzles;
using engine::SceneObject;
using engine::Vector2;
using engine::Vector3;

namespace {

// The whole stage root, built once for the suite as the scene builds it.
class StageRoot : public ::testing::Test {
protected:
    // The order matters: the root is built into the harness's scene from paintings that must
    // already exist. The paintings are kept because later tests compare textures with them and cut
    // stages from them again.
    static void SetUpTestSuite() {
        harness_ = new engine::testkit::Harness();
        paintings_ = new cp::StagePaintings(cp::draw_stage_paintings());
        root_ = &cp::build_stage_root(harness_->scene(), {}, *paintings_);
    }
    static void TearDownTestSuite() {
        // The scene goes before the paintings it was built from. The root belongs to the scene, so
        // its pointer is only cleared.
        delete harness_;
        delete paintings_;
        harness_ = nullptr;
        paintings_ = nullptr;
        root_ = nullptr;
    }
    void TearDown() override {
        // Also runs after a test that stopped at a failed assertion with its stage still active.
        // Left on, that stage's colliders would answer the next test's physics queries.
        for (engine::Transform* t : root_->transform().children()) t->object().set_active(false);
    }

    // The order of the root's children is the stage index.
    static SceneObject& stage(int i) { return root_->transform().child(i).object(); }
    static PuzzleController& controller(int i) { return *stage(i).get_component<PuzzleController>(); }
    static std::vector<SceneObject*> pieces(int i) {
        std::vector<SceneObject*> out;
        const engine::Transform& t = stage(i).transform();
        // Starts at 1 to skip the background, so entry k of the result is child k + 1 of the
        // stage.
        for (int k = 1; k < t.child_count(); ++k) out.push_back(&t.child(k).object());
        return out;
    }
    static const engine::SpriteRenderer& renderer(const SceneObject& o) {
        return *o.get_component<engine::SpriteRenderer>();
    }

    // Where a piece's texture lies in its painting, from the scene as built: the sprite's
    // lower-left corner relative to the picture's lower-left corner, in pixels.
    static void texture_origin(const SceneObject& piece, int& x, int& y) {
        // The piece's local position is where its pivot lies, in units from the picture's
        // upper-left corner, with y negative below it. Taking off the pivot's share of the sprite
        // gives the sprite's lower-left corner, and adding the picture height moves the origin to
        // the picture's lower edge. For example, at 100 pixels per unit, a local y of -2, a pivot
        // at the top of a 150 pixel sprite and a picture of 640 give -200 - 150 + 640 = 290.
        const engine::Sprite& s = *renderer(piece).sprite;
        const Vector3 local = piece.transform().local_position();
        const float ppu = s.pixels_per_unit();
        const float left = local.x * ppu - s.pivot().x * s.rect().width;
        const float bottom = local.y * ppu - s.pivot().y * s.rect().height + cp::kPicturePixels;
        // Pieces must lie on whole pixels, or comparing them with the painting pixel by pixel
        // would mean nothing. The tolerance covers float error only. The results go out through
        // references because a fatal gtest assertion needs a function that returns void.
        x = static_cast<int>(std::lround(left));
        y = static_cast<int>(std::lround(bottom));
        ASSERT_NEAR(left, static_cast<float>(x), 1e-3f);
        ASSERT_NEAR(bottom, static_cast<float>(y), 1e-3f);
    }

    // A picture pixel's centre (x from the left, y from the TOP) in world space.
    static Vector2 world_of_picture(double x, double y_from_top) {
        // World y grows upwards while y_from_top grows downwards, so y is taken off the board's
        // upper edge.
        return {cp::kBoardRect.x + static_cast<float>(x) / cp::kPixelsPerUnit,
                cp::kBoardRect.y_max() - static_cast<float>(y_from_top) / cp::kPixelsPerUnit};
    }

    static engine::testkit::Harness* harness_;
    static cp::StagePaintings* paintings_;
    static SceneObject* root_;
};

engine::testkit::Harness* StageRoot::harness_ = nullptr;
cp::StagePaintings* StageRoot::paintings_ = nullptr;
SceneObject* StageRoot::root_ = nullptr;

TEST_F(StageRoot, HasFortyInactivePuzzleRootsNamedAndTaggedForTheStageFlow) {
    EXPECT_EQ(root_->name(), cp::kStageRootName);
    ASSERT_EQ(root_->transform().child_count(), 40);
    std::set<std::string> names;
    for (int i = 0; i < 40; ++i) {
        SCOPED_TRACE(i);
        SceneObject& s = stage(i);
        EXPECT_EQ(s.name(), cp::stage_name(i));
        // Forty entries in the set at the end prove that no two stages share a name.
        names.insert(s.name());
        EXPECT_TRUE(s.compare_tag("Puzzle_Main"));
        EXPECT_FALSE(s.active_self());
        ASSERT_NE(s.get_component<PuzzleController>(), nullptr);
        const PuzzleController& pc = controller(i);
        EXPECT_TRUE(pc.enablePositionSaving);
        EXPECT_FALSE(pc.enablePiecesGroups);
        EXPECT_FALSE(pc.randomizeRotation);
        // Loose pieces go to the area below the picture only. The scatter tests at the end work
        // out their ranges from the bottom area alone.
        EXPECT_TRUE(pc.decomposeToBottom);
        EXPECT_FALSE(pc.decomposeToLeft || pc.decomposeToRight || pc.decomposeToTop);
    }
    EXPECT_EQ(names.size(), 40u);
}

TEST_F(StageRoot, EveryStageHasItsPieceCountItsPaintingAndOneTutorialPiece) {
    for (int i = 0; i < 40; ++i) {
        SCOPED_TRACE(cp::stage_name(i));
        const engine::Transform& t = stage(i).transform();
        ASSERT_GE(t.child_count(), 1);
        const SceneObject& bg = t.child(0).object();
        EXPECT_TRUE(bg.compare_tag("Puzzle_Background"));
        // Fatal, because renderer() dereferences the component without a check.
        ASSERT_NE(bg.get_component<engine::SpriteRenderer>(), nullptr);
        // The painting drawn once, shared by both stages that show it.
        EXPECT_EQ(renderer(bg).sprite->texture(), paintings_->of(cp::paint_id(i)));

        const auto ps = pieces(i);
        EXPECT_EQ(static_cast<int>(ps.size()), cp::piece_amount(i));
        int tutorial = 0;
        std::set<std::string> names;
        for (std::size_t k = 0; k < ps.size(); ++k) {
            const SceneObject& p = *ps[k];
            names.insert(p.name());
            tutorial += p.compare_tag("TutorialPiece") ? 1 : 0;
            ASSERT_NE(p.get_component<engine::SpriteRenderer>(), nullptr);
            ASSERT_NE(p.get_component<engine::PolygonCollider2D>(), nullptr);
            ASSERT_NE(p.get_component<PieceInfo>(), nullptr);
            // The id repeats the child order, which is what lets other tests use a piece id from a
            // plan as an index into pieces(i).
            EXPECT_EQ(p.get_component<PieceInfo>()->pieceId, static_cast<int>(k));
            // A plain rectangle has four points, so eight rule out a collider that is just the
            // piece's box.
            EXPECT_GE(p.get_component<engine::PolygonCollider2D>()->points().size(), 8u);
        }
        EXPECT_EQ(tutorial, 1);
        EXPECT_EQ(names.size(), ps.size());
        // Searching a stage for the background by name can't find a piece instead.
        EXPECT_EQ(names.count(cp::kBackgroundName), 0u);
    }
}

TEST_F(StageRoot, PiecesShareOneDefaultMaterialAndEachPuzzleHasItsOwnAssembledAndBackgroundMaterial) {
    std::set<const engine::Material*> assembled, backgrounds;
    // The first piece of the first stage supplies the material that the pieces of all forty stages
    // must share by identity, not just by equal settings.
    const engine::Material* shared = renderer(*pieces(0).front()).shared_material().get();
    ASSERT_NE(shared, nullptr);
    for (int i = 0; i < 40; ++i) {
        const PuzzleController& pc = controller(i);
        ASSERT_TRUE(pc.pieceMaterial_assembled);
        EXPECT_NE(pc.pieceMaterial_assembled.get(), shared);
        assembled.insert(pc.pieceMaterial_assembled.get());
        const auto& bg = renderer(stage(i).transform().child(0).object()).shared_material();
        ASSERT_TRUE(bg);
        EXPECT_NE(bg.get(), shared);
        // The three roles stay apart within a stage, and the set sizes at the end show that no
        // assembled or background material is used by two stages.
        EXPECT_NE(bg, pc.pieceMaterial_assembled);
        backgrounds.insert(bg.get());
        for (const SceneObject* p : pieces(i)) EXPECT_EQ(renderer(*p).shared_material().get(), shared);
        for (const PuzzlePiece& rec : pc.pieces) {
            EXPECT_EQ(rec.materialDefault.get(), shared);
            // Each record must hold its own controller's material, so a change to it reaches that
            // puzzle's pieces and no others.
            EXPECT_EQ(rec.materialAssembled, pc.pieceMaterial_assembled);
        }
    }
    EXPECT_EQ(assembled.size(), 40u);
    EXPECT_EQ(backgrounds.size(), 40u);  // the play controller fades each one by its own
}

TEST_F(StageRoot, PuzzlesArePreparedWithBoundsOnThePictureBeforeTheirFirstActivation) {
    for (int i = 0; i < 40; ++i) {
        SCOPED_TRACE(cp::stage_name(i));
        PuzzleController& pc = controller(i);
        ASSERT_EQ(static_cast<int>(pc.pieces.size()), cp::piece_amount(i));
        const auto ps = pieces(i);
        for (std::size_t k = 0; k < ps.size(); ++k) {
            // Record k, child k + 1 and piece id k all mean the same piece.
            EXPECT_EQ(pc.pieces[k].transform.get(), &ps[k]->transform());
            EXPECT_FLOAT_EQ(pc.pieces[k].startPosition.z, -10.0f);
        }
        // Straight outer borders: nothing sticks out of the picture.
        const Vector3 mn = pc.puzzleBounds.min(), mx = pc.puzzleBounds.max();
        EXPECT_NEAR(mn.x, cp::kBoardRect.x, 1e-4f);
        EXPECT_NEAR(mn.y, cp::kBoardRect.y, 1e-4f);
        EXPECT_NEAR(mx.x, cp::kBoardRect.x_max(), 1e-4f);
        EXPECT_NEAR(mx.y, cp::kBoardRect.y_max(), 1e-4f);
        // Still zero although the list of pieces is already filled.
        EXPECT_EQ(pc.remainingPieces(), 0);

        stage(i).set_active(true);
        // The remaining counter is set on enabling, from the list that is already there.
        EXPECT_EQ(pc.remainingPieces(), cp::piece_amount(i));
        // Enabling must not renumber the pieces, since ids assigned by the build are relied on
        // from then on.
        for (std::size_t k = 0; k < ps.size(); ++k)
            EXPECT_EQ(ps[k]->get_component<PieceInfo>()->pieceId, static_cast<int>(k));
        stage(i).set_active(false);
    }
}

TEST_F(StageRoot, PiecesCoverThePictureWithoutGapOrOverlap) {
    const int n = cp::kPicturePixels;
    for (int i = 0; i < 40; ++i) {
        SCOPED_TRACE(cp::stage_name(i));
        const engine::Texture2D& picture = *paintings_->of(cp::paint_id(i));
        // Sums the alpha that all pieces put on each picture pixel, with row 0 at the bottom as in
        // texture_origin.
        std::vector<int> alpha(static_cast<std::size_t>(n * n), 0);
        int wrong_colour = 0, outside = 0;
        for (const SceneObject* p : pieces(i)) {
            int ox = 0, oy = 0;
            texture_origin(*p, ox, oy);
            const engine::Texture2D& t = *renderer(*p).sprite->texture();
            for (int y = 0; y < t.height(); ++y)
                for (int x = 0; x < t.width(); ++x) {
                    const engine::Color32 c = t.pixels()[static_cast<std::size_t>(y * t.width() + x)];
                    // Skipped before the bounds check: the empty margin around a piece may hang
                    // over the picture's edge, but a visible pixel may not.
                    if (c.a == 0) continue;
                    const int px = ox + x, py = oy + y;
                    if (px < 0 || py < 0 || px >= n || py >= n) {
                        ++outside;
                        continue;
                    }
                    alpha[static_cast<std::size_t>(py * n + px)] += c.a;
                    // Only the colour is compared. A half-transparent pixel on a cut must keep the
                    // painting's full colour, or a seam would show where two pieces meet.
                    const engine::Color32 want = picture.get_pixel32(px, py);
                    if (c.r != want.r || c.g != want.g || c.b != want.b) ++wrong_colour;
                }
        }
        EXPECT_EQ(outside, 0);
        EXPECT_EQ(wrong_colour, 0);
        int gaps = 0, overlaps = 0;
        for (const int a : alpha) {
            // Pieces that share a pixel on a cut must add up to full alpha, for example 100 + 155
            // = 255. One step either way is allowed for rounding, so 253 counts as a gap and 257
            // as an overlap.
            gaps += a < 254 ? 1 : 0;
            overlaps += a > 256 ? 1 : 0;
        }
        EXPECT_EQ(gaps, 0);
        EXPECT_EQ(overlaps, 0);
    }
}

// One side of a cell that carries a tab into the neighbouring cell.
struct TabSide {
    int cell, neighbour;
    cp::Side side;
};

TEST_F(StageRoot, APointInATabPicksItsPieceAndAPointBesideTheTabPicksTheNeighbour) {
    for (int i : {0, 3, 6, 9, 12, 16, 22, 28, 29, 34}) {
        SCOPED_TRACE(cp::stage_name(i));
        // The plan is what the builder cut this stage with.
        cp::StageBuilder builder({}, *paintings_);
        // Cutting again gives the plan behind the objects in the scene only because the builder
        // gets the same default options and paintings as the suite's build, and equal seeds give
        // equal plans.
        const cp::PiecePlan plan = builder.cut(i).plan;
        const auto ps = pieces(i);
        // The queries below should see this stage's colliders alone, so it is the only one
        // switched on.
        stage(i).set_active(true);

        // Kept as doubles, because the picture need not divide evenly into the columns or rows.
        const double cw = static_cast<double>(cp::kPicturePixels) / plan.columns;
        const double ch = static_cast<double>(cp::kPicturePixels) / plan.rows;
        int tabs = 0;
        for (int r = 0; r < plan.rows; ++r)
            for (int c = 0; c < plan.columns; ++c) {
                const auto& e = plan.cellEdges[static_cast<std::size_t>(plan.cell(c, r))];
                for (const cp::Side s : {cp::kTop, cp::kLeft, cp::kBottom, cp::kRight}) {
                    // 1 marks a tab. The matching blank, -1, is covered when the loop reaches the
                    // cell that owns the tab.
                    if (e[s] != 1) continue;
                    ++tabs;
                    // Along the side's middle, a fifth of a cell past the edge lies the tab's
                    // neck and knob; a third of a cell along the edge from there, the neighbour.
                    double nx = 0, ny = 0, ax = 0, ay = 0;  // normal out of the cell, along the edge
                    // These directions are in picture coordinates, where y grows downwards, so the
                    // normal of the top side is negative.
                    switch (s) {
                        case cp::kTop: ny = -1; ax = 1; break;
                        case cp::kBottom: ny = 1; ax = 1; break;
                        case cp::kLeft: nx = -1; ay = 1; break;
                        case cp::kRight: nx = 1; ay = 1; break;
                    }
                    // The middle of the side, half a cell out from the cell's centre. For the
                    // right side of cell (1, 0) with cells of 100 pixels it is (200, 50); the
                    // point in the tab is then (221, 50) and the one beside it (221, 80), both
                    // inside cell (2, 0).
                    const double mx = (c + 0.5) * cw + nx * 0.5 * cw, my = (r + 0.5) * ch + ny * 0.5 * ch;
                    const Vector2 in_tab = world_of_picture(mx + nx * 0.21 * cw, my + ny * 0.21 * ch);
                    const Vector2 beside = world_of_picture(mx + nx * 0.21 * cw + ax * 0.3 * cw, my + ny * 0.21 * ch + ay * 0.3 * ch);

                    const int own = plan.cellPiece[static_cast<std::size_t>(plan.cell(c, r))];
                    // No bounds check is needed: outer sides are flat, so a side with a tab has a
                    // cell beyond it.
                    const int nc = c + static_cast<int>(nx), nr = r + static_cast<int>(ny);
                    const int other = plan.cellPiece[static_cast<std::size_t>(plan.cell(nc, nr))];
                    // Exactly one hit also shows that the background doesn't answer pointer
                    // queries.
                    const auto hits = engine::Physics2D::overlap_point_all(in_tab);
                    ASSERT_EQ(hits.size(), 1u) << "cell " << c << "," << r << " side " << s;
                    EXPECT_EQ(&hits[0]->object(), ps[static_cast<std::size_t>(own)]);
                    // The same point lies in the neighbour's blank: its collider leaves it out.
                    EXPECT_FALSE(ps[static_cast<std::size_t>(other)]->get_component<engine::PolygonCollider2D>()->overlap_point(in_tab));
                    // A ray with no direction tests a single point, and it must pick the same
                    // piece as the overlap query.
                    const engine::RaycastHit2D ray = engine::Physics2D::raycast(in_tab, {0, 0});
                    ASSERT_TRUE(ray);
                    EXPECT_EQ(&ray.collider->object(), ps[static_cast<std::size_t>(own)]);

                    // Just as far past the edge but clear of the knob, so this point belongs to
                    // the neighbour. A collider made from the piece's bounding box would claim it
                    // wrongly.
                    engine::Collider2D* next = engine::Physics2D::overlap_point(beside);
                    ASSERT_NE(next, nullptr);
                    EXPECT_EQ(&next->object(), ps[static_cast<std::size_t>(other)]);
                }
            }
        // Without this the test would pass on a plan that has no tabs at all.
        EXPECT_GT(tabs, 0);
        stage(i).set_active(false);
    }
}

// Every place the scatter can give piece k, from the area table of the bottom area: the
// pivot's x runs over [cx + vO.x - vS.x/2, cx + vO.x + vS.x/2 - s.x] and its y over
// [B.min.y - vO.y - vS.y + s.y, B.min.y - vO.y]. The piece's drawn box at each corner of that
// range must stay in view, out of the strips and off the picture.
TEST_F(StageRoot, EveryPossibleScatterPlaceKeepsThePieceInViewAndOffThePicture) {
    // The view without the banner strip at its bottom and the label strip at its top.
    const engine::Rect allowed{cp::kViewRect.x, cp::kViewRect.y + cp::kBannerStripHeight, cp::kViewRect.width,
                               cp::kViewRect.height - cp::kBannerStripHeight - cp::kLabelStripHeight};
    for (int i = 0; i < 40; ++i) {
        SCOPED_TRACE(cp::stage_name(i));
        PuzzleController& pc = controller(i);
        const engine::Bounds b = pc.puzzleBounds;
        const Vector3 vS = pc.verticalAreasSize, vO = pc.verticalAreaOffset;
        for (PuzzlePiece& rec : pc.pieces) {
            const Vector3 s = rec.size;
            // The position is the piece's left edge, so its width comes off the right end only.
            // With a centre and offset of 0, an area 4 wide and a piece 1 wide, x runs from -2 to
            // 1 and the drawn piece from -2 to 2.
            const float xs[2] = {(b.center.x + vO.x) - vS.x * 0.5f, ((b.center.x + vO.x) + vS.x * 0.5f) - s.x};
            // The highest place comes first, since the area hangs below the picture and y is the
            // piece's upper edge. With the picture's bottom at -1, an offset of 0.5, an area 3
            // high and a piece 1 high, y runs from -1.5 down to -3.5, and the piece reaches down
            // to -4.5, the area's end.
            const float ys[2] = {b.min().y - vO.y, ((b.min().y - vO.y) - vS.y) + s.y};
            // An oversized piece would turn the range around, and its corners would no longer
            // bound the possible places.
            ASSERT_LE(xs[0], xs[1]) << "piece wider than the area";
            ASSERT_GE(ys[0], ys[1]) << "piece taller than the area";
            const Vector3 home = rec.transform->position();
            for (const float x : xs)
                for (const float y : ys) {
                    // The drawn box moves rigidly with the position, so if it fits at all four
                    // corners of the range it fits everywhere between them.
                    rec.transform->set_position({x, y, 0});
                    const engine::Bounds drawn = rec.renderer->bounds();
                    EXPECT_GE(drawn.min().x, allowed.x - 1e-4f);
                    EXPECT_LE(drawn.max().x, allowed.x_max() + 1e-4f);
                    EXPECT_GE(drawn.min().y, allowed.y - 1e-4f);
                    EXPECT_LE(drawn.max().y, cp::kBoardRect.y - 1e-4f) << "covers the picture";
                    // The tutorial hand starts beside the tutorial piece's target.
                    if (rec.transform->object().compare_tag("TutorialPiece")) {
                        EXPECT_TRUE(cp::kViewRect.contains({x + 1.5f, y + 1.0f}));
                    }
                }
            // The scene is shared by the suite, and other tests read piece positions, so the piece
            // goes back to where it was built.
            rec.transform->set_position(home);
        }
    }
}

TEST_F(StageRoot, TheModelsScatterSendsEveryPieceBelowThePictureInsideTheView) {
    const engine::Rect allowed{cp::kViewRect.x, cp::kViewRect.y + cp::kBannerStripHeight, cp::kViewRect.width,
                               cp::kViewRect.height - cp::kBannerStripHeight - cp::kLabelStripHeight};
    for (int i : {0, 5, 17, 39}) {
        SCOPED_TRACE(cp::stage_name(i));
        stage(i).set_active(true);
        auto& pc = controller(i);
        // Runs the controller's real scatter, whose places can differ from round to round, where
        // the test above works through the range by arithmetic.
        for (int round = 0; round < 5; ++round) {
            harness_->frame();  // a new clock millisecond now and then
            // The checks read the target that each record receives, not the piece's current
            // position, so there is no need to wait for the pieces to arrive.
            pc.DecomposePuzzle(true, {});
            for (const PuzzlePiece& rec : pc.pieces) {
                const Vector3 t = rec.targetPosition;
                EXPECT_GE(t.x, allowed.x - 1e-4f);
                // The target is the upper-left corner of the piece, so the width is added to reach
                // its right edge and the height taken off to reach its lower one.
                EXPECT_LE(t.x + rec.size.x, allowed.x_max() + 1e-4f);
                EXPECT_GE(t.y - rec.size.y, allowed.y - 1e-4f);
                EXPECT_LE(t.y, cp::kBoardRect.y - 1e-4f);
            }
        }
        stage(i).set_active(false);
    }
}

}  // namespace
