/*
 * Keeps a clock per component and turns it into a pose: playing, setting the time and the frame
 * update change the clock, then call sample to apply the result at once.
 */
#include "engine/anim/animation.hpp"

#include <algorithm>

#include "engine/app/engine.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "engine/ui/canvas.hpp"

namespace engine {

void Animation::play() {
    time_ = 0;
    playing_ = clip != nullptr;
    sample();
}

void Animation::set_state_time(float seconds) {
    time_ = std::max(0.0f, seconds);
    sample();
}

void Animation::sample() {
    if (!clip) return;
    // With a length of 0.3, time 0.15 gives 0.5 before easing; a length of 0 skips the division.
    const float f = clip->length > 0 ? std::clamp(time_ / clip->length, 0.0f, 1.0f) : 1.0f;
    const float e = evaluate_ease(clip->ease, f);
    if (clip->animate_scale) transform().set_local_scale(clip->scale_from + (clip->scale_to - clip->scale_from) * e);
    if (clip->animate_alpha)
        if (auto* g = object().get_component<CanvasGroup>()) g->alpha = clip->alpha_from + (clip->alpha_to - clip->alpha_from) * e;
}

void Animation::on_enable() {
    if (play_automatically) play();
}

void Animation::on_update() {
    if (!playing_ || !clip) return;
    time_ += time().delta_time();
    sample();
    // Checked after sampling, so the end pose is applied before playback stops.
    if (time_ >= clip->length) playing_ = false;
}

}  // namespace engine
