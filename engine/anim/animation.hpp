#pragma once
// Clip animation of a UI window or any object: a clip moves the object's local scale and
// its canvas group's alpha from a start to an end value over the clip's length (scaled
// time), with an easing curve. Enabling the component (showing its object) plays the clip
// afresh from time 0; the state time can be set, which applies the pose at once, also
// while the game is paused.
#include <memory>
#include <string>

#include "engine/core/easing.hpp"
#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"

namespace engine {

struct AnimationClip {
    std::string name;
    float length = 0.3f;  // seconds; 0 jumps to the end pose
    Vector3 scale_from{1, 1, 1}, scale_to{1, 1, 1};
    bool animate_scale = true;
    float alpha_from = 1, alpha_to = 1;
    bool animate_alpha = true;  // needs a CanvasGroup on the object
    Ease ease = Ease::OutQuad;
};

class Animation : public Component {
public:
    std::shared_ptr<AnimationClip> clip;
    bool play_automatically = true;

    // From time 0.
    void play();
    void stop() { playing_ = false; }
    bool is_playing() const { return playing_; }
    float state_time() const { return time_; }
    // The clip's pose at `seconds` (held at the end past its length), applied now.
    void set_state_time(float seconds);
    // Applies the current pose (the scene calls it each frame while playing).
    void sample();

    void on_enable() override;
    void on_update() override;

private:
    float time_ = 0;
    bool playing_ = false;
};

}  // namespace engine
