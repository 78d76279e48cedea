#include "content/puzzles/stage_puzzles.hpp"

#include <algorithm>
#include <numeric>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/worker_pool.hpp"
#include "engine/physics2d/collider2d.hpp"
#include "game/puzzle/model/PieceInfo.hpp"
#include "game/puzzle/model/PieceOutline.hpp"
#include "game/puzzle/model/PuzzleController.hpp"

namespace content::puzzles {

namespace {

// Every stage draws its own tabs and merges; both stages of one painting look different.
std::uint64_t stage_seed(std::uint64_t seed, int stage_index) {
    // Adding 1 keeps the factor from being zero, so stage 0 does not fall back to the bare layout
    // seed. The unsigned product may wrap; as the constant is odd, different stages still get
    // different seeds.
    return seed ^ (0x9E3779B97F4A7C15ull * static_cast<std::uint64_t>(stage_index + 1));
}

// The pivot of every piece sprite: the image's top-left corner. The scatter keeps a piece's
// pivot within [left, right - width] x [bottom + height, top] of its area, so with this pivot
// the whole image stays inside the area.
constexpr engine::Vector2 kPiecePivot{0.0f, 1.0f};

}  // namespace

const std::shared_ptr<engine::Texture2D>& StagePaintings::of(int id) const {
    if (id < 1 || id > art::kPaintingCount) throw std::out_of_range("no painting with id " + std::to_string(id));
    // Ids start at 1 and slots at 0. Without the check above, id 0 would wrap to a huge index in
    // the unsigned cast.
    return pictures[static_cast<std::size_t>(id - 1)];
}

StagePaintings draw_stage_paintings(const StageLayout& layout) {
    std::vector<int> ids(art::kPaintingCount);
    std::iota(ids.begin(), ids.end(), 1);
    return draw_stage_paintings(layout, std::move(ids));
}

StagePaintings draw_stage_paintings(const StageLayout& layout, std::vector<int> ids) {
    // Each painting is drawn on its own canvas from its own seed, so the cores may share them out;
    // each id once, so no two draw into one slot.
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    StagePaintings p;
    for (int id : ids) (void)p.of(id);  // an id outside 1..20 is refused before any drawing
    engine::WorkerPool::shared().parallel_for(ids.size(), [&](std::size_t i) {
        p.pictures[static_cast<std::size_t>(ids[i] - 1)] =
            art::make_painting(ids[i], layout.picturePixels, layout.picturePixels);
    });
    return p;
}

// Draws the paintings at this layout's picture size, the size cut insists on. Paintings handed to
// the other constructor have to match their layout in the same way.
StageBuilder::StageBuilder(StageLayout layout) : StageBuilder(layout, draw_stage_paintings(layout)) {}

StageBuilder::StageBuilder(StageLayout layout, StagePaintings paintings)
    : layout_(layout),
      paintings_(std::move(paintings)),
      default_material_(std::make_shared<engine::Material>(kDefaultMaterialName)) {}

StageCut StageBuilder::cut(int stage_index) {
    // paint_id rejects a bad stage index here, before any cutting starts. The painting's slot must
    // be filled, as it is dereferenced at once.
    const engine::Texture2D& picture = *paintings_.of(paint_id(stage_index));
    // The plan below is computed from picturePixels alone, so a texture of another size would not
    // line up with its grid.
    if (picture.width() != layout_.picturePixels || picture.height() != layout_.picturePixels) {
        throw std::invalid_argument("stage painting is " + std::to_string(picture.width()) + " x " +
                                    std::to_string(picture.height()) + ", the layout wants " +
                                    std::to_string(layout_.picturePixels) + " square");
    }
    StageCut c;
    c.stageIndex = stage_index;
    // Grids that are not square lie one way on even stages and the other way on odd ones.
    c.plan = plan_pieces(piece_amount(stage_index), layout_.picturePixels, stage_seed(layout_.seed, stage_index),
                         stage_index % 2 == 1);
    // Passing tabs_ is what keeps cut from being const: a base size not met before adds its shape
    // to the cache.
    c.pieces = cut_pieces(picture, c.plan, tabs_);
    return c;
}

void StageBuilder::trace_colliders(StageCut& c) const {
    c.outlines.clear();
    c.outlines.reserve(c.pieces.size());
    const float ppu = layout_.pixelsPerUnit;
    for (const CutPiece& piece : c.pieces)
        c.outlines.push_back(PieceOutline(*piece.texture, kPiecePivot, ppu, layout_.colliderTolerancePixels));
}

engine::SceneObject& StageBuilder::instantiate(engine::Scene& scene, engine::Transform* parent,
                                               const StageCut& c) const {
    if (c.outlines.size() != c.pieces.size()) {
        throw std::logic_error("StageBuilder::instantiate: trace the colliders of the cut first");
    }
    const float ppu = layout_.pixelsPerUnit;
    const auto& painting = paintings_.of(paint_id(c.stageIndex));

    engine::SceneObject& root = scene.create_object(stage_name(c.stageIndex), parent);
    // Inactive before anything is added, so nothing below runs its creation steps yet.
    root.set_active(false);
    root.set_tag(PuzzleController::MainTag);
    root.transform().set_local_position(layout_.rootPosition);

    engine::SceneObject& background = scene.create_object(kBackgroundName, &root.transform());
    background.set_tag(PuzzleController::BackgroundTag);
    background.transform().set_local_position({0, 0, layout_.backgroundDepth});
    background.add_component_with<engine::SpriteRenderer>([&](engine::SpriteRenderer& r) {
        r.sprite = engine::Sprite::create(painting, {0, 0, static_cast<float>(painting->width()),
                                                     static_cast<float>(painting->height())},
                                          kPiecePivot, ppu);
        r.sprite->name = painting->name();
        r.set_material(std::make_shared<engine::Material>(kBackgroundMaterialName));
    });

    const auto assembled = std::make_shared<engine::Material>(kAssembledMaterialName);
    const float top = static_cast<float>(layout_.picturePixels);
    for (std::size_t i = 0; i < c.pieces.size(); ++i) {
        const CutPiece& piece = c.pieces[i];
        const float w = static_cast<float>(piece.texture->width());
        const float h = static_cast<float>(piece.texture->height());
        engine::SceneObject& obj = scene.create_object("piece_" + std::to_string(i), &root.transform());
        if (static_cast<int>(i) == c.plan.tutorialPiece) obj.set_tag(PuzzleController::TutorialPieceTag);
        // The image's top-left corner, relative to the picture's top-left corner.
        obj.transform().set_local_position(
            {static_cast<float>(piece.originX) / ppu, (static_cast<float>(piece.originY) + h - top) / ppu, 0});
        piece.texture->set_name(stage_name(c.stageIndex) + "_piece_" + std::to_string(i));
        obj.add_component_with<engine::SpriteRenderer>([&](engine::SpriteRenderer& r) {
            r.sprite = engine::Sprite::create(piece.texture, {0, 0, w, h}, kPiecePivot, ppu);
            r.sprite->name = piece.texture->name();
            r.set_material(default_material_);
        });
        obj.add_component_with<engine::PolygonCollider2D>(
            [&](engine::PolygonCollider2D& col) { col.set_points(c.outlines[i]); });
        obj.add_component_with<PieceInfo>([&](PieceInfo& info) { info.pieceId = static_cast<std::int32_t>(i); });
    }

    PuzzleController& controller = root.add_component_with<PuzzleController>([&](PuzzleController& pc) {
        pc.decomposeToBottom = layout_.decomposeToBottom;
        pc.verticalAreasSize = layout_.verticalAreasSize;
        pc.verticalAreaOffset = layout_.verticalAreaOffset;
        pc.pieceMaterial_assembled = assembled;
    });
    // Records, bounds and the tag from the tree as laid out above, every piece in its place.
    controller.Prepare();
    return root;
}

engine::SceneObject& StageBuilder::build_puzzle(engine::Scene& scene, engine::Transform* parent, int stage_index) {
    StageCut c = cut(stage_index);
    trace_colliders(c);
    return instantiate(scene, parent, c);
}

std::vector<StageCut> StageBuilder::cut_all() {
    std::vector<StageCut> cuts(static_cast<std::size_t>(kStageCount));
    engine::WorkerPool::shared().parallel_for(cuts.size(), [&](std::size_t i) { cuts[i] = cut(static_cast<int>(i)); });
    return cuts;
}

void StageBuilder::trace_all(std::vector<StageCut>& cuts) const {
    engine::WorkerPool::shared().parallel_for(cuts.size(), [&](std::size_t i) { trace_colliders(cuts[i]); });
}

engine::SceneObject& StageBuilder::build_root(engine::Scene& scene) {
    // Cutting and tracing are pixel work for the cores; the tree is built here, stage by stage.
    std::vector<StageCut> cuts = cut_all();
    trace_all(cuts);
    engine::SceneObject& root = scene.create_object(kStageRootName);
    for (const StageCut& c : cuts) instantiate(scene, &root.transform(), c);
    return root;
}

engine::SceneObject& build_stage_root(engine::Scene& scene, const StageLayout& layout) {
    // The builder ends with this call while the returned root stays in the scene. A caller that
    // needs the paintings afterwards draws them itself and uses the overload below.
    StageBuilder builder(layout);
    return builder.build_root(scene);
}

engine::SceneObject& build_stage_root(engine::Scene& scene, const StageLayout& layout, const StagePaintings& paintings) {
    // Copying StagePaintings copies shared pointers, so the caller and the builder work with the
    // same textures.
    StageBuilder builder(layout, paintings);
    return builder.build_root(scene);
}

}  // namespace content::puzzles
