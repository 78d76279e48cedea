/*
 * Runs tweens from shared TweenState records: the system's list and the handles both hold them. In
 * the Tweens phase on_phase() passes the frame's scaled or unscaled-by-setting delta from the
 * engine's clock to advance(), which walks each tween through its cycles and applies eased
 * fractions. Natural ends, complete(), kill() and dead targets all meet in finish_tween(), which
 * resumes waiting coroutines; shutdown resumes them itself.
 */
#include "engine/tween/tween.hpp"

#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/render/sprite.hpp"
#include "engine/scene/scene.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/graphic.hpp"

namespace engine {

// Keeps the life record instead of the target, so the check can still be asked once the target is
// gone. A null target gives an empty function, which callers take as nothing to watch.
std::function<bool()> alive_check(const Object* target) {
    if (!target) return {};
    auto life = target->life();
    return [life] { return life->ptr != nullptr; };
}

namespace {
// Eased fraction at `t` seconds into the running part of cycle `cycle`.
float cycle_fraction(const detail::TweenState& s, float t, int cycle) {
    // A zero duration counts as finished. Odd Yoyo cycles mirror the eased value: an eased 0.25
    // becomes 0.75.
    const float raw = s.duration > 0 ? clamp01(t / s.duration) : 1.0f;
    const bool backwards = s.loop == LoopType::Yoyo && (cycle % 2 == 1);
    const float e = evaluate_ease(s.ease, raw);
    return backwards ? 1.0f - e : e;
}

void resume_awaiters(detail::TweenState& s) {
    // Moved out first, because a resumed coroutine may reach this same state and change the list
    // during the loop.
    auto waiting = std::move(s.awaiters);
    s.awaiters.clear();
    for (auto h : waiting) h.resume();
}
}  // namespace

void finish_tween(detail::TweenState& s, bool run_completion) {
    if (s.done) return;
    // Set before any outside code runs, so a complete() or kill() from the callback returns at
    // once and the completion cannot run twice.
    s.done = true;
    if (run_completion && s.on_complete) {
        // Called through a copy, since the callback may replace on_complete through a handle.
        auto fn = s.on_complete;
        fn();
    }
    resume_awaiters(s);
}

void TweenHandle::complete() {
    if (!s_ || s_->done) return;
    // Keeps the state alive even if a callback drops or reassigns this handle.
    auto keep = s_;
    if (keep->target_alive && !keep->target_alive()) {
        keep->killed = true;
        finish_tween(*keep, false);
        return;
    }
    if (!keep->started) {
        // A tween completed before its first step, or during its start delay, still has to capture
        // before a value is applied.
        keep->started = true;
        if (keep->capture) keep->capture();
    }
    // The end of the last cycle (for an endless one, the end of a cycle).
    const int last = keep->cycles < 0 ? keep->cycle : keep->cycles - 1;
    // The final value depends on the direction of the last cycle: two Yoyo cycles give last = 1,
    // which runs backwards and ends at the start value.
    if (keep->apply) keep->apply(cycle_fraction(*keep, keep->duration, last));
    finish_tween(*keep, true);
}

// Leaves the animated value where it is and skips on_complete, but still resumes the awaiters.
void TweenHandle::kill() {
    if (!s_ || s_->done) return;
    auto keep = s_;
    keep->killed = true;
    finish_tween(*keep, false);
}

TweenHandle& TweenHandle::set_ease(Ease e) {
    if (s_) s_->ease = e;
    return *this;
}
TweenHandle& TweenHandle::set_loops(int cycles, LoopType type) {
    if (s_) {
        // Zero is taken as one cycle; a negative count repeats without end.
        s_->cycles = cycles == 0 ? 1 : cycles;
        s_->loop = type;
    }
    return *this;
}
TweenHandle& TweenHandle::set_delay(float seconds) {
    if (s_) s_->start_delay = seconds;
    return *this;
}
TweenHandle& TweenHandle::set_end_delay(float seconds) {
    if (s_) s_->end_delay = seconds;
    return *this;
}
TweenHandle& TweenHandle::on_complete(std::function<void()> fn) {
    if (s_) s_->on_complete = std::move(fn);
    return *this;
}

TweenHandle TweenSystem::add(std::shared_ptr<detail::TweenState> s) {
    tweens_.push_back(s);
    return TweenHandle(std::move(s));
}

// Spends dt across as many cycles as it covers. With two Restart cycles of 1 s, no delays, 0.9 s
// elapsed and dt 0.3, the first 0.1 ends cycle 0 and the remaining 0.2 goes into cycle 1.
void TweenSystem::advance(detail::TweenState& s, float dt) {
    if (s.target_alive && !s.target_alive()) {
        s.killed = true;
        finish_tween(s, false);
        return;
    }
    float left = dt;
    // Each cycle: start delay, running part, end delay.
    for (int guard = 0; guard < 100000 && !s.done; ++guard) {
        const float cycle_len = s.start_delay + s.duration + s.end_delay;
        const float before = s.time_in_cycle;
        const float room = cycle_len - before;
        const float step = std::min(left, room);
        s.time_in_cycle += step;
        left -= step;
        if (s.time_in_cycle >= s.start_delay) {
            // Capture waits until the first start delay is over, so changes made to the target
            // during the delay are taken into account.
            if (!s.started) {
                s.started = true;
                if (s.capture) s.capture();
            }
            // Tests the time before the step, so the frame that crosses the end of the running
            // part still applies the clamped end value. Later frames of the end delay apply
            // nothing.
            if (before < s.start_delay + s.duration || s.duration <= 0)
                s.apply(cycle_fraction(s, s.time_in_cycle - s.start_delay, s.cycle));
        }
        // Sums of frame steps fall short of round durations.
        if (cycle_len - s.time_in_cycle > kTimeTolerance) break;  // this frame ends inside the cycle
        // Within the tolerance the cycle counts as complete, so its exact end value is applied
        // here.
        if (s.time_in_cycle < cycle_len) {
            s.time_in_cycle = cycle_len;
            s.apply(cycle_fraction(s, s.duration, s.cycle));
        }
        // Cycle over.
        if (s.cycles >= 0 && s.cycle + 1 >= s.cycles) {
            finish_tween(s, true);
            break;
        }
        ++s.cycle;
        s.time_in_cycle = 0;
        // Shows the start value again at once. With a start delay the end value stays visible
        // until that delay has passed.
        if (s.loop == LoopType::Restart && s.start_delay <= 0) s.apply(cycle_fraction(s, 0, s.cycle));
        if (left <= 0 && cycle_len > 0) break;
        if (cycle_len <= 0) break;  // a zero-length endless tween moves once per frame
    }
}

void TweenSystem::on_phase(Phase phase) {
    if (phase != Phase::Tweens) return;
    const float dt = engine_.time().delta_time();
    // Tweens made while this pass runs start next frame.
    const std::size_t n = tweens_.size();
    // Indexed, because callbacks may add tweens and reallocate the list; the copied pointer keeps
    // the state alive meanwhile. The second bound covers a list that shrinks during the pass.
    for (std::size_t i = 0; i < n && i < tweens_.size(); ++i) {
        auto s = tweens_[i];
        if (s->done) continue;
        try {
            advance(*s, dt);
        } catch (const std::exception& e) {
            // A failing setter or callback ends its own tween only.
            Log::exception(e);
            s->killed = true;
            finish_tween(*s, false);
        }
    }
    // Removal waits until the loop is over so indices stay valid; it also drops tweens ended
    // through a handle.
    std::erase_if(tweens_, [](const auto& s) { return s->done; });
}

void TweenSystem::on_shutdown() {
    // A resumed waiter may start new tweens (a press animation ending runs its action): those
    // end in the next round, so no waiter is left suspended and its frame never freed.
    for (int round = 0; round < 64 && !tweens_.empty(); ++round) {
        std::vector<std::shared_ptr<detail::TweenState>> ending;
        // Swapping leaves tweens_ empty for tweens that resumed waiters add. Completion callbacks
        // do not run here.
        ending.swap(tweens_);
        for (auto& s : ending) {
            s->killed = true;
            s->done = true;
            auto waiting = std::move(s->awaiters);
            s->awaiters.clear();
            for (auto h : waiting) h.resume();
        }
    }
    tweens_.clear();
}

namespace tweens {

TweenHandle move(Transform& t, Vector3 end, float duration) {
    // The lambdas hold a plain pointer, so the object is also passed as the tween's target.
    Transform* p = &t;
    return tween_to<Vector3>([p] { return p->position(); }, [p](Vector3 v) { p->set_position(v); }, end, duration,
                             &t);
}
TweenHandle move_from(Transform& t, Vector3 from, Vector3 end, float duration) {
    Transform* p = &t;
    return tween_from_to<Vector3>([p](Vector3 v) { p->set_position(v); }, from, end, duration, &t);
}
TweenHandle local_move(Transform& t, Vector3 end, float duration) {
    Transform* p = &t;
    return tween_to<Vector3>([p] { return p->local_position(); }, [p](Vector3 v) { p->set_local_position(v); },
                             end, duration, &t);
}
TweenHandle scale(Transform& t, Vector3 end, float duration) {
    Transform* p = &t;
    return tween_to<Vector3>([p] { return p->local_scale(); }, [p](Vector3 v) { p->set_local_scale(v); }, end,
                             duration, &t);
}
TweenHandle scale(Transform& t, float end, float duration) { return scale(t, Vector3{end, end, end}, duration); }
TweenHandle color(SpriteRenderer& r, Color end, float duration) {
    SpriteRenderer* p = &r;
    return tween_to<Color>([p] { return p->color; }, [p](Color c) { p->color = c; }, end, duration, &r);
}
TweenHandle color(SpriteRenderer& r, Color from, Color end, float duration) {
    SpriteRenderer* p = &r;
    return tween_from_to<Color>([p](Color c) { p->color = c; }, from, end, duration, &r);
}
TweenHandle color(Graphic& g, Color end, float duration) {
    Graphic* p = &g;
    return tween_to<Color>([p] { return p->color; }, [p](Color c) { p->color = c; }, end, duration, &g);
}
// The target here is owner, not the material, so the material itself must live as long as the
// tween runs.
TweenHandle color(Material& m, Color end, float duration, const Object* owner) {
    Material* p = &m;
    return tween_to<Color>([p] { return p->color; }, [p](Color c) { p->color = c; }, end, duration, owner);
}
TweenHandle alpha(CanvasGroup& g, float end, float duration) {
    CanvasGroup* p = &g;
    return tween_to<float>([p] { return p->alpha; }, [p](float a) { p->alpha = a; }, end, duration, &g);
}
TweenHandle alpha(CanvasGroup& g, float from, float end, float duration) {
    CanvasGroup* p = &g;
    return tween_from_to<float>([p](float a) { p->alpha = a; }, from, end, duration, &g);
}
TweenHandle alpha(Graphic& g, float end, float duration) {
    Graphic* p = &g;
    // Writes the alpha channel alone, so changes made elsewhere to the other channels survive.
    return tween_to<float>([p] { return p->color.a; }, [p](float a) { p->color.a = a; }, end, duration, &g);
}
TweenHandle value(float from, float end, float duration, std::function<void(float)> on_update,
                  const Object* target) {
    // Both ends are given, so no getter is needed and on_update serves directly as the setter.
    return tween_from_to<float>(std::move(on_update), from, end, duration, target);
}

}  // namespace tweens

}  // namespace engine
