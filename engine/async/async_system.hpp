#pragma once
// The frame loop's async phase: delays in scaled seconds, wait-until / wait-while
// predicates and next-frame waits. A wait made in frame f is first tested in frame f+1;
// what follows a finished wait runs at once, in that pass. A cancelled token ends its
// wait with OperationCancelled at the next pass, never inside cancel().
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/app/engine.hpp"
#include "engine/core/cancellation.hpp"

namespace engine {

class TimeoutController;

class AsyncSystem : public FrameSystem {
public:
    explicit AsyncSystem(Engine& engine) : engine_(engine) {}
    ~AsyncSystem() override;
    static AsyncSystem& get() { return Engine::current().system<AsyncSystem>(); }

    void on_phase(Phase phase) override;
    void on_shutdown() override;

    struct WaitState {
        bool cancelled = false;
    };
    enum class Kind { Delay, Until, NextFrame };
    struct Waiter {
        Kind kind;
        std::coroutine_handle<> handle;
        WaitState* state;
        std::uint64_t frame;
        float seconds = 0;
        float elapsed = 0;
        std::function<bool()> predicate;
        CancellationToken token;
    };
    void add(Waiter w) { waiters_.push_back(std::move(w)); }
    std::size_t pending() const { return waiters_.size(); }

    void add_timeout(TimeoutController* t) { timeouts_.push_back(t); }
    void remove_timeout(TimeoutController* t);

private:
    Engine& engine_;
    std::vector<Waiter> waiters_;
    std::vector<TimeoutController*> timeouts_;
};

struct WaitAwaiter {
    AsyncSystem::Waiter waiter;
    AsyncSystem::WaitState state;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) {
        waiter.handle = h;
        waiter.state = &state;
        waiter.frame = Engine::current().time().frame_count();
        AsyncSystem::get().add(std::move(waiter));
    }
    void await_resume() const {
        if (state.cancelled) throw OperationCancelled{};
    }
};

// Awaitables for tasks.
WaitAwaiter delay(float seconds, CancellationToken token = {});
WaitAwaiter wait_until(std::function<bool()> predicate, CancellationToken token = {});
WaitAwaiter wait_while(std::function<bool()> predicate, CancellationToken token = {});
WaitAwaiter next_frame(CancellationToken token = {});

// Counts scaled time in the async phase, from the frame after the one it was armed in (as
// waits are first tested then), so a timer armed early in a frame does not count that
// frame's delta. Arming while its timer runs restarts that timer and hands out the same
// token; arming after it fired makes a fresh timer and token; reset stops the timer
// without cancelling the token.
class TimeoutController {
public:
    TimeoutController();
    ~TimeoutController();
    TimeoutController(const TimeoutController&) = delete;
    TimeoutController& operator=(const TimeoutController&) = delete;

    CancellationToken timeout(float seconds);
    void reset();
    bool is_timeout() const { return fired_; }
    bool running() const { return running_; }
    void tick(float dt);

private:
    std::unique_ptr<CancellationSource> source_;
    float remaining_ = 0;
    bool running_ = false;
    bool fired_ = false;
    bool registered_ = false;
    std::uint64_t armed_frame_ = 0;
};

}  // namespace engine
