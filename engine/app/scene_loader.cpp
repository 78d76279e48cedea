#include "engine/app/scene_loader.hpp"

#include <string>

#include "engine/core/log.hpp"

namespace engine {

void SceneLoader::register_scene(int index, Builder build) { builders_[index] = std::move(build); }

bool SceneLoader::load_scene(int index) {
    if (!has_scene(index)) {
        Log::error("No scene is registered with build index " + std::to_string(index) + ".");
        return false;
    }
    pending_ = index;
    cleared_ = false;
    // Marked now so that the whole scene goes at this frame's end even when the request
    // comes after the render phase; marked again at the render phase for objects made
    // later in the frame.
    engine_.scene().destroy_all();
    return true;
}

bool SceneLoader::build_now(int index) {
    if (!has_scene(index)) {
        Log::error("No scene is registered with build index " + std::to_string(index) + ".");
        return false;
    }
    build(index);
    return true;
}

void SceneLoader::build(int index) {
    Scene& scene = engine_.scene();
    // The builder may set fields after adding components; every creation step waits for it.
    scene.begin_load();
    builders_.at(index)(scene);
    scene.end_load();
    active_ = index;
}

void SceneLoader::on_phase(Phase phase) {
    if (!pending_) return;
    if (phase == Phase::Render) {
        engine_.scene().destroy_all();
        cleared_ = true;  // the deferred destroys run right after this frame's render
    } else if (phase == Phase::Input && cleared_) {
        const int index = *pending_;
        pending_.reset();
        cleared_ = false;
        build(index);
    }
}

}  // namespace engine
