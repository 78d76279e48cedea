#pragma once
// Tweens: a value moved from a start to an end over a duration of scaled seconds, with
// an easing curve, cycles (-1 endless), restart or yoyo cycles, start and end delays per
// cycle, and a completion callback. They advance in creation order in the tween phase.
#include <coroutine>
#include <functional>
#include <memory>
#include <vector>

#include "engine/app/engine.hpp"
#include "engine/core/easing.hpp"
#include "engine/core/math.hpp"
#include "engine/scene/object.hpp"

namespace engine {

enum class LoopType { Restart, Yoyo };

namespace detail {
struct TweenState {
    float duration = 0;
    Ease ease = kDefaultEase;
    int cycles = 1;  // -1 endless
    LoopType loop = LoopType::Restart;
    float start_delay = 0, end_delay = 0;
    std::function<void()> capture;      // takes the start value when the tween starts
    std::function<void(float)> apply;   // eased fraction 0..1 of the current cycle direction
    std::function<void()> on_complete;
    std::function<bool()> target_alive;
    // progress
    bool started = false, done = false, killed = false;
    int cycle = 0;
    float time_in_cycle = 0;
    std::vector<std::coroutine_handle<>> awaiters;
};
}  // namespace detail

class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(std::shared_ptr<detail::TweenState> s) : s_(std::move(s)) {}

    bool empty() const { return !s_; }
    bool active() const { return s_ && !s_->done; }
    // Ends the tween at once at its end value and runs its completion; nothing when empty
    // or already ended.
    void complete();
    // Stops it where it is, without the completion.
    void kill();

    TweenHandle& set_ease(Ease e);
    TweenHandle& set_loops(int cycles, LoopType type = LoopType::Restart);
    TweenHandle& set_delay(float seconds);
    TweenHandle& set_end_delay(float seconds);
    TweenHandle& on_complete(std::function<void()> fn);

    struct Awaiter {
        std::shared_ptr<detail::TweenState> s;
        bool await_ready() const noexcept { return !s || s->done; }
        void await_suspend(std::coroutine_handle<> h) { s->awaiters.push_back(h); }
        void await_resume() const noexcept {}
    };
    // Resumes the awaiting task in the frame the tween ends.
    Awaiter operator co_await() const { return Awaiter{s_}; }

private:
    std::shared_ptr<detail::TweenState> s_;
};

class TweenSystem : public FrameSystem {
public:
    explicit TweenSystem(Engine& engine) : engine_(engine) {}
    static TweenSystem& get() { return Engine::current().system<TweenSystem>(); }
    void on_phase(Phase phase) override;
    void on_shutdown() override;
    TweenHandle add(std::shared_ptr<detail::TweenState> s);
    std::size_t running() const { return tweens_.size(); }

private:
    void advance(detail::TweenState& s, float dt);
    Engine& engine_;
    std::vector<std::shared_ptr<detail::TweenState>> tweens_;
};

void finish_tween(detail::TweenState& s, bool run_completion);

// A value of T from getter/setter; start taken from the getter when the tween starts
// (or `from` when given).
template <class T>
TweenHandle tween_to(std::function<T()> getter, std::function<void(T)> setter, T end, float duration,
                     const Object* target = nullptr);
template <class T>
TweenHandle tween_from_to(std::function<void(T)> setter, T from, T end, float duration,
                          const Object* target = nullptr);

class Transform;
class SpriteRenderer;
class Image;
class CanvasGroup;
class Material;
class Graphic;

namespace tweens {
TweenHandle move(Transform& t, Vector3 end, float duration);
TweenHandle move_from(Transform& t, Vector3 from, Vector3 end, float duration);
TweenHandle local_move(Transform& t, Vector3 end, float duration);
TweenHandle scale(Transform& t, Vector3 end, float duration);
TweenHandle scale(Transform& t, float end, float duration);
TweenHandle color(SpriteRenderer& r, Color end, float duration);
TweenHandle color(SpriteRenderer& r, Color from, Color end, float duration);
TweenHandle color(Graphic& g, Color end, float duration);
TweenHandle color(Material& m, Color end, float duration, const Object* owner = nullptr);
TweenHandle alpha(CanvasGroup& g, float end, float duration);
TweenHandle alpha(CanvasGroup& g, float from, float end, float duration);
TweenHandle alpha(Graphic& g, float end, float duration);
// A custom float: on_update gets each value.
TweenHandle value(float from, float end, float duration, std::function<void(float)> on_update,
                  const Object* target = nullptr);
}  // namespace tweens

// ---- template definitions

inline float lerp_value(float a, float b, float t) { return a + (b - a) * t; }
inline Vector3 lerp_value(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
inline Color lerp_value(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

std::function<bool()> alive_check(const Object* target);

template <class T>
TweenHandle tween_to(std::function<T()> getter, std::function<void(T)> setter, T end, float duration,
                     const Object* target) {
    auto s = std::make_shared<detail::TweenState>();
    auto start = std::make_shared<T>();
    s->duration = duration;
    s->capture = [getter, start] { *start = getter(); };
    s->apply = [setter, start, end](float t) { setter(lerp_value(*start, end, t)); };
    s->target_alive = alive_check(target);
    return TweenSystem::get().add(std::move(s));
}

template <class T>
TweenHandle tween_from_to(std::function<void(T)> setter, T from, T end, float duration, const Object* target) {
    auto s = std::make_shared<detail::TweenState>();
    s->duration = duration;
    s->capture = [] {};
    s->apply = [setter, from, end](float t) { setter(lerp_value(from, end, t)); };
    s->target_alive = alive_check(target);
    return TweenSystem::get().add(std::move(s));
}

}  // namespace engine
