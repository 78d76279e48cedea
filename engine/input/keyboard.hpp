#pragma once
// Key presses as one frame sees them. A backend (or a test) reports a press between
// frames; the next frame's input phase makes it "down" for that one frame.
#include <vector>

#include "engine/app/engine.hpp"

namespace engine {

// The keys the engine listens for.
enum class Key { F1 };

class Keyboard final : public FrameSystem {
public:
    explicit Keyboard(Engine&) {}
    void on_phase(Phase phase) override;

    // Seen as down in the next frame.
    void press(Key key) { pending_.push_back(key); }
    // The key went down in this frame.
    bool key_down(Key key) const;

private:
    std::vector<Key> pending_, down_;
};

inline Keyboard& keyboard() { return Engine::current().system<Keyboard>(); }

}  // namespace engine
