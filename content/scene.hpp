#pragma once
// The scene the game runs in, built in code into the engine's empty scene.
namespace engine {
class Camera;
class Engine;
class Scene;
}

namespace content {

// Builds every object of the scene, with the engine's scene loading around it so each
// component sees its fields set before its first lifecycle step.
void build_game_scene(engine::Engine& engine);

// The main camera over the puzzles, with its pan and zoom controller.
engine::Camera& build_game_camera(engine::Scene& scene);

}  // namespace content
