/*
 * Each input phase replaces the last frame's list with the waiting presses, so a press shows once.
 */
#include "engine/input/keyboard.hpp"

#include <algorithm>

namespace engine {

void Keyboard::on_phase(Phase phase) {
    if (phase != Phase::Input) return;
    down_ = std::move(pending_);
    pending_.clear();
}

bool Keyboard::key_down(Key key) const { return std::find(down_.begin(), down_.end(), key) != down_.end(); }

}  // namespace engine
