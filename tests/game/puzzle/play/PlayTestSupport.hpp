#pragma once
// Shared by the play-controller tests: a small stage puzzle built in code, and the probe
// that reaches the controller's private steps.
#include <memory>
#include <string>
#include <vector>

#include "engine/image/texture.hpp"
#include "engine/physics2d/collider2d.hpp"
#include "engine/render/sprite.hpp"
#include "engine/scene/scene.hpp"
#include "game/puzzle/model/PieceInfo.hpp"
#include "game/puzzle/model/PuzzleController.hpp"
#include "game/puzzle/play/GameController.hpp"

struct GameControllerProbe {
    static std::string TimeString(GameController& c) { return c.SecondsToTimeString(0); }
    static std::string ElapsedTime(GameController& c) { return c.GetElapsedTime(); }
    static void ProcessTimer(GameController& c) { c.ProcessTimer(); }
    static void PrepareBackground(GameController& c, engine::Renderer* r) { c.PrepareBackground(r); }
    static void ShowBackground(GameController& c) { c.ShowBackground(); }
    static float RotationDirection(GameController& c) { return c.GetRotationDirection(); }
};

namespace play_test {

// A square sprite `units` world units wide, pivot in the middle.
inline std::shared_ptr<engine::Sprite> SquareSprite(float units) {
    static auto texture = std::make_shared<engine::Texture2D>(4, 4);
    return engine::Sprite::create(texture, engine::Rect{0, 0, 4, 4}, {0.5f, 0.5f}, 4.0f / units);
}

// A puzzle root named `name` with a background (child 0, tagged) and cols x rows unit
// pieces: piece (c, r) has id r * cols + c and its solved place at local (c, -r, 0).
struct TestPuzzle {
    engine::SceneObject* root = nullptr;
    PuzzleController* controller = nullptr;
    engine::SpriteRenderer* background = nullptr;
    std::shared_ptr<engine::Material> backgroundMaterial;
    std::vector<engine::SceneObject*> pieces;

    static TestPuzzle Build(engine::Scene& scene, const std::string& name, int cols, int rows,
                            engine::Transform* parent = nullptr, bool withBackground = true) {
        TestPuzzle p;
        p.root = &scene.create_object(name, parent);
        p.root->set_tag(PuzzleController::MainTag);
        p.controller = &p.root->add_component<PuzzleController>();
        p.controller->pieceMaterial_assembled = std::make_shared<engine::Material>("assembled");
        // A fixed scatter: the same layout in every run.
        p.controller->clockMillisecond = [] { return 417; };
        if (withBackground) {
            auto& bg = scene.create_object("Background", &p.root->transform());
            bg.set_tag(PuzzleController::BackgroundTag);
            bg.transform().set_local_position({0.5f * static_cast<float>(cols - 1), -0.5f * static_cast<float>(rows - 1), 0.2f});
            p.background = &bg.add_component<engine::SpriteRenderer>();
            // One unit per piece: the picture covers the board.
            p.background->sprite = SquareSprite(static_cast<float>(cols));
            p.backgroundMaterial = std::make_shared<engine::Material>("background", engine::Color{0.8f, 0.6f, 0.4f, 1});
            p.background->set_material(p.backgroundMaterial);
        }
        auto pieceMaterial = std::make_shared<engine::Material>("piece");
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c) {
                auto& piece = scene.create_object("piece", &p.root->transform());
                piece.transform().set_local_position({static_cast<float>(c), static_cast<float>(-r), 0});
                auto& sr = piece.add_component<engine::SpriteRenderer>();
                sr.sprite = SquareSprite(1);
                sr.set_material(pieceMaterial);
                piece.add_component<engine::BoxCollider2D>();
                piece.add_component<PieceInfo>();
                p.pieces.push_back(&piece);
            }
        return p;
    }

    int count() const { return static_cast<int>(pieces.size()); }
    // The world point of a piece's solved place.
    engine::Vector3 Solved(int id) const {
        return root->transform().transform_point(controller->pieces.at(static_cast<std::size_t>(id)).startPosition);
    }
    bool InPlace(int id) const { return controller->IsPieceInPlace(id, 0.01f, 1); }
    int CountInPlace() const {
        int n = 0;
        for (int id = 0; id < count(); ++id) n += InPlace(id) ? 1 : 0;
        return n;
    }
};

}  // namespace play_test
