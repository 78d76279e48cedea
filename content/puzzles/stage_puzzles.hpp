#pragma once
// The stage root and its 40 stage puzzles, as the scene has them.
//
// Stage root "StageRoot": child i is stage i's puzzle root, inactive (the stage flow activates
// one at a time), named stage_name(i), tagged "Puzzle_Main", with a PuzzleController (defaults
// but the scatter area below the picture) whose piece list, bounds and assembled material are
// made here: Prepare runs on every puzzle as it is built, so the remaining counter is right
// from the first activation and the play controller finds the list ready. Its children:
//   0      "background", tagged "Puzzle_Background": the painting at full size behind the
//          pieces, with a material of its own (the play controller fades its alpha);
//   1..n   "piece_0" .. "piece_<n-1>" in id order: a SpriteRenderer with the piece's image
//          (pivot on the image's top-left corner, placed where it belongs in the picture), a
//          PolygonCollider2D on its traced outline and a PieceInfo; the piece nearest the
//          picture's centre is tagged "TutorialPiece".
// All pieces share one default material; each puzzle has its own "pieceMaterial_assembled".
#include <array>
#include <memory>
#include <vector>

#include "content/art/paintings.hpp"
#include "content/puzzles/piece_cutting.hpp"
#include "content/puzzles/stage_layout.hpp"
#include "engine/image/texture.hpp"
#include "engine/physics2d/shape2d.hpp"
#include "engine/render/sprite.hpp"
#include "engine/scene/scene.hpp"

namespace content::puzzles {

inline constexpr const char* kStageRootName = "StageRoot";
inline constexpr const char* kBackgroundName = "background";
inline constexpr const char* kDefaultMaterialName = "pieceMaterial_default";
inline constexpr const char* kAssembledMaterialName = "pieceMaterial_assembled";
inline constexpr const char* kBackgroundMaterialName = "backgroundMaterial";

// The 20 paintings, drawn once; both stages of a painting share its texture.
struct StagePaintings {
    std::array<std::shared_ptr<engine::Texture2D>, art::kPaintingCount> pictures;
    // Painting `id` (1..20); throws std::out_of_range for any other id.
    const std::shared_ptr<engine::Texture2D>& of(int id) const;
};
StagePaintings draw_stage_paintings(const StageLayout& layout = {});
// Only the paintings `ids` (1..20); the others stay empty.
StagePaintings draw_stage_paintings(const StageLayout& layout, std::vector<int> ids);

// One stage cut into pieces, before it becomes scene objects.
struct StageCut {
    int stageIndex = 0;
    PiecePlan plan;
    std::vector<CutPiece> pieces;
    // Per piece, its collider outline in the piece object's local space (world units).
    std::vector<engine::shape2d::Path> outlines;
};

// Builds stage puzzles. Keeps the paintings, the tab shapes and the shared default material,
// so one builder serves every stage of a scene.
class StageBuilder {
public:
    explicit StageBuilder(StageLayout layout = {});
    StageBuilder(StageLayout layout, StagePaintings paintings);

    const StageLayout& layout() const { return layout_; }
    const StagePaintings& paintings() const { return paintings_; }
    const std::shared_ptr<engine::Material>& default_material() const { return default_material_; }

    // The three steps of one stage, apart for tests and benchmarks.
    StageCut cut(int stage_index);
    void trace_colliders(StageCut& cut) const;
    engine::SceneObject& instantiate(engine::Scene& scene, engine::Transform* parent, const StageCut& cut) const;
    // The first two for every stage, in stage order, the stages shared out among the cores.
    std::vector<StageCut> cut_all();
    void trace_all(std::vector<StageCut>& cuts) const;

    // Stage `stage_index`'s puzzle root under `parent` (top level when none), inactive.
    engine::SceneObject& build_puzzle(engine::Scene& scene, engine::Transform* parent, int stage_index);
    // The stage root with all 40 puzzles.
    engine::SceneObject& build_root(engine::Scene& scene);

private:
    StageLayout layout_;
    StagePaintings paintings_;
    TabShapes tabs_;
    std::shared_ptr<engine::Material> default_material_;
};

// Shorthands: draw the paintings (or take them) and build the stage root.
engine::SceneObject& build_stage_root(engine::Scene& scene, const StageLayout& layout = {});
engine::SceneObject& build_stage_root(engine::Scene& scene, const StageLayout& layout, const StagePaintings& paintings);

}  // namespace content::puzzles
