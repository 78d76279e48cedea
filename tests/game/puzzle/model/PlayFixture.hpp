#pragma once
// The puzzle fixture made playable: a main camera, a collider on every piece (boxes on even
// ids, polygons on odd ones), a scripted pointer, recording service doubles, a temporary data
// folder, and a driver that hands the pointer to ProcessPuzzle once per frame as the play
// loop does. Frames last 1/64 s so that times add up exactly.
#include <memory>
#include <vector>

#include "engine/input/input.hpp"
#include "engine/testing/scripted_input.hpp"
#include "engine/physics2d/collider2d.hpp"
#include "engine/render/camera.hpp"
#include "engine/testing/service_doubles.hpp"
#include "engine/testing/temporary_data_folder.hpp"
#include "game/flow/SettingManager.hpp"
#include "tests/game/puzzle/model/PuzzleFixture.hpp"

namespace puzzle_test {

class PlayDriver : public engine::Component {
public:
    PuzzleController* controller = nullptr;
    float rotation = 0;
    std::vector<PuzzleState> states;

    void on_update() override {
        const engine::Camera* camera = engine::Camera::main();
        const engine::Vector2 s = engine::input().pointer_position();
        const engine::Vector3 world = camera ? camera->screen_to_world_point({s.x, s.y, 0}) : engine::Vector3{};
        states.push_back(controller->ProcessPuzzle(world, engine::input().pointer_held(), rotation));
    }
};

class PlayFixture {
public:
    static constexpr float kDt = 1.0f / 64.0f;

    engine::TemporaryDataFolder data;
    engine::ServiceDoubles services;
    PuzzleFixture f;
    engine::Camera* camera = nullptr;
    engine::ScriptedInput* pointer = nullptr;
    PlayDriver* driver = nullptr;

    explicit PlayFixture(FixtureOptions o = {}, bool tutorialCompleted = true) : f(o) {
        SettingManager::ResetToDefaults();
        SettingManager::IsTutorialCompleted.set_value(tutorialCompleted);
        f.h.set_dt(kDt);
        auto& cam = f.h.object("Main Camera");
        cam.set_tag(engine::Camera::kMainCameraTag);
        cam.transform().set_position({1, -1, -20});
        camera = &cam.add_component<engine::Camera>();
        camera->orthographic_size = 12;
        for (std::size_t id = 0; id < f.pieceObjects.size(); ++id) {
            if (id % 2 == 0) {
                f.pieceObjects[id]->add_component<engine::BoxCollider2D>();
            } else {
                f.pieceObjects[id]->add_component<engine::PolygonCollider2D>().set_points(
                    {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}});
            }
        }
        pointer = &engine::input().use_source<engine::ScriptedInput>();
        driver = &f.h.object("Driver").add_component_with<PlayDriver>(
            [this](PlayDriver& d) { d.controller = f.controller; });
        // Every piece counted as remaining, as after the stage selection enables the puzzle.
        f.controller->set_enabled(false);
        f.controller->set_enabled(true);
        // Past the pick-up delay of the start.
        f.h.frames(8);
    }
    ~PlayFixture() { SettingManager::ResetToDefaults(); }

    PuzzleController& c() { return *f.controller; }
    PuzzlePiece& piece(int id) { return f.piece(id); }
    engine::Transform& t(int id) { return f.t(id); }
    int pieceCount() const { return static_cast<int>(f.pieceObjects.size()); }

    // Off the picture, in one row with gaps between the pieces.
    static engine::Vector3 Away(int id) { return {-4.0f + 1.25f * static_cast<float>(id), 6, 0}; }
    // Moves every piece off its place at once, as a scatter would (listed as moved).
    void ScatterInARow() {
        for (int id = 0; id < pieceCount(); ++id) c().MovePiece(id, Away(id), false, 0);
    }
    // World position of a piece's solved place.
    engine::Vector3 Solved(int id) { return f.root->transform().transform_point(piece(id).startPosition); }

    engine::Vector2 Screen(engine::Vector3 world) const {
        const engine::Vector3 s = camera->world_to_screen_point(world);
        return {s.x, s.y};
    }

    void PressAt(engine::Vector3 world) {
        pointer->set_mouse_position(Screen(world));
        pointer->press();
    }
    void PressOn(int id) { PressAt(t(id).position()); }
    void MoveTo(engine::Vector3 world) { pointer->set_mouse_position(Screen(world)); }
    void Release() { pointer->release(); }

    // One frame; what ProcessPuzzle returned in it.
    PuzzleState Frame() {
        const std::size_t before = driver->states.size();
        f.h.frame();
        return driver->states.size() > before ? driver->states.back() : PuzzleState::None;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // Press on the piece, carry it so that its centre comes to `to`, release there.
    PuzzleState DragAndDrop(int id, engine::Vector3 to) {
        PressOn(id);
        Frame();
        MoveTo(to);
        Frame();
        Release();
        return Frame();
    }
    // Enough frames for the pick-up delay after a drop.
    void WaitPickUpDelay() { Frames(7); }
};

}  // namespace puzzle_test
