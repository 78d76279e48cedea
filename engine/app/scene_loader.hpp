#pragma once
// Scenes by build index. Each index has a builder that fills an empty scene with its
// objects. Loading an index replaces the current scene: every object of it is destroyed
// by the deferred destroys that end the frame, and the new scene is built at the start of
// the next frame, before any of its steps, so nothing of the old scene meets the new one
// (a manager of the new scene finds no old instance to defer to).
#include <functional>
#include <map>
#include <optional>

#include "engine/app/engine.hpp"

namespace engine {

class SceneLoader final : public FrameSystem {
public:
    using Builder = std::function<void(Scene&)>;

    explicit SceneLoader(Engine& engine) : engine_(engine) {}
    static SceneLoader& get() { return Engine::current().system<SceneLoader>(); }

    // A later registration of the same index replaces the builder.
    void register_scene(int index, Builder build);
    bool has_scene(int index) const { return builders_.count(index) > 0; }
    int scene_count() const { return static_cast<int>(builders_.size()); }

    // Asks for the scene of `index` in place of the current one. An index without a
    // builder is refused with an error line and the current scene stays. A second request
    // before the switch replaces the first.
    bool load_scene(int index);
    // Built right now in the current (normally empty) scene, for the first scene at start.
    bool build_now(int index);

    bool load_pending() const { return pending_.has_value(); }
    // The index of the scene built last; none before the first.
    std::optional<int> active_scene_index() const { return active_; }

    void on_phase(Phase phase) override;

private:
    void build(int index);

    Engine& engine_;
    std::map<int, Builder> builders_;
    std::optional<int> pending_;
    // The frame's end has destroyed the old scene since the request.
    bool cleared_ = false;
    std::optional<int> active_;
};

inline bool load_scene(int index) { return SceneLoader::get().load_scene(index); }

}  // namespace engine
