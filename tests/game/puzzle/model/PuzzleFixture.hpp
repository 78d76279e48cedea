#pragma once
// A small puzzle tree built in code: a root with a PuzzleController and a grid of 1x1
// unit pieces (100x100 px sprites at 100 px per unit, pivot in the middle). Piece (c, r)
// stands at local (c, -r, 0), so its id is r * cols + c.
#include <memory>
#include <vector>

#include "engine/image/texture.hpp"
#include "engine/render/sprite.hpp"
#include "engine/scene/scene.hpp"
#include "engine/testing/harness.hpp"
#include "engine/ui/image.hpp"
#include "game/puzzle/model/PieceInfo.hpp"
#include "game/puzzle/model/PuzzleController.hpp"

namespace puzzle_test {

inline std::shared_ptr<engine::Sprite> UnitSprite() {
    static auto texture = std::make_shared<engine::Texture2D>(100, 100);
    return engine::Sprite::create(texture, engine::Rect{0, 0, 100, 100}, {0.5f, 0.5f}, 100.0f);
}

struct FixtureOptions {
    int cols = 3;
    int rows = 3;
    bool background = false;
    bool gauge = true;
    bool prepare = true;
    bool groups = false;
};

class PuzzleFixture {
public:
    engine::testkit::Harness h;
    engine::SceneObject* root = nullptr;
    PuzzleController* controller = nullptr;
    engine::SceneObject* background = nullptr;
    std::vector<engine::SceneObject*> pieceObjects;
    engine::Image* gauge = nullptr;
    std::shared_ptr<engine::Material> pieceMaterial = std::make_shared<engine::Material>("piece");
    std::shared_ptr<engine::Material> backgroundMaterial = std::make_shared<engine::Material>("background");

    explicit PuzzleFixture(FixtureOptions o = {}) : options_(o) {
        auto& scene = h.scene();
        scene.begin_load();
        root = &h.object("Puzzle");
        controller = &root->add_component<PuzzleController>();
        controller->enablePiecesGroups = o.groups;
        if (o.background) {
            background = &h.object("Background", &root->transform());
            background->set_tag(PuzzleController::BackgroundTag);
            auto& r = background->add_component<engine::SpriteRenderer>();
            r.sprite = engine::Sprite::create(UnitSprite()->texture(), engine::Rect{0, 0, 100, 100}, {0.5f, 0.5f},
                                              100.0f / o.cols);
            r.set_material(backgroundMaterial);
        }
        for (int r = 0; r < o.rows; ++r)
            for (int c = 0; c < o.cols; ++c)
                pieceObjects.push_back(&AddPiece({static_cast<float>(c), static_cast<float>(-r), 0}));
        if (o.gauge) {
            auto& g = h.object("Gauge");
            g.set_tag(PuzzleController::GaugeTag);
            gauge = &g.add_component<engine::Image>();
        }
        scene.end_load();
        if (o.prepare) controller->Prepare();
        h.frame();  // before-first-frame steps: the controller finds the gauge
    }

    engine::SceneObject& AddPiece(engine::Vector3 local) {
        auto& piece = h.object("piece", &root->transform());
        piece.transform().set_local_position(local);
        auto& r = piece.add_component<engine::SpriteRenderer>();
        r.sprite = UnitSprite();
        r.set_material(pieceMaterial);
        piece.add_component<PieceInfo>();
        return piece;
    }

    PuzzlePiece& piece(int id) { return controller->pieces.at(static_cast<std::size_t>(id)); }
    engine::Transform& t(int id) { return *piece(id).transform; }
    int id(int col, int row) const { return row * options_.cols + col; }
    // World position a piece would have in the solved picture shifted by `offset`.
    engine::Vector3 solvedAt(int id, engine::Vector3 offset) {
        const engine::Vector3 s = piece(id).startPosition;
        return {s.x + offset.x, s.y + offset.y, offset.z};
    }

private:
    FixtureOptions options_;
};

}  // namespace puzzle_test
