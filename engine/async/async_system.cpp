/*
 * Parks suspended coroutines and resumes them in the Async phase when their wait is over or their
 * token is cancelled. The free functions only build an awaiter; co_await stamps it with the
 * current frame and queues it. Shutdown resumes what is left as cancelled.
 */
#include "engine/async/async_system.hpp"

#include <algorithm>
#include <string>

#include "engine/async/task.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"

namespace engine {

// error must not be null; rethrowing it lets the catch clauses sort it by type.
void log_task_failure(std::exception_ptr error, const Object* context, std::string_view what) {
    try {
        std::rethrow_exception(error);
    } catch (const OperationCancelled&) {
        // A cancelled task simply ends.
    } catch (const std::exception& e) {
        Log::exception(e, context);
    } catch (...) {
        Log::error("unhandled failure of unknown kind in " + std::string(what), context);
    }
}

AsyncSystem::~AsyncSystem() = default;

void AsyncSystem::remove_timeout(TimeoutController* t) { std::erase(timeouts_, t); }

void AsyncSystem::on_phase(Phase phase) {
    if (phase != Phase::Async) return;
    const float dt = engine_.time().delta_time();
    const std::uint64_t frame = engine_.time().frame_count();
    // Timeouts tick before the waits, so a token that times out here ends waits from earlier
    // frames in this same pass.
    for (std::size_t i = 0; i < timeouts_.size(); ++i) timeouts_[i]->tick(dt);
    // Waits added while this pass runs are first tested next frame.
    std::vector<Waiter> current;
    // A resumed task may call add(), which could move the elements under w if the loop ran over
    // waiters_ itself.
    current.swap(waiters_);
    std::vector<Waiter> keep;
    for (std::size_t i = 0; i < current.size(); ++i) {
        Waiter& w = current[i];
        // With steps of 0.25, delay(0.5) awaited in frame 10 is kept untouched there, reaches 0.25
        // in frame 11 and resumes in frame 12.
        if (w.frame >= frame) {
            keep.push_back(std::move(w));
            continue;
        }
        bool ready = false;
        // Tested first, so a cancelled wait no longer calls its predicate.
        if (w.token.cancelled()) {
            w.state->cancelled = true;
            ready = true;
        } else {
            switch (w.kind) {
                case Kind::NextFrame: ready = true; break;
                case Kind::Delay:
                    w.elapsed += dt;
                    ready = w.elapsed >= w.seconds - kTimeTolerance;
                    break;
                case Kind::Until: ready = !w.predicate || w.predicate(); break;
            }
        }
        if (ready) {
            // The state must be set before this: the coroutine reads it on waking and may be gone,
            // state included, on return.
            w.handle.resume();
        } else {
            keep.push_back(std::move(w));
        }
    }
    // Keep registration order: survivors first, then waits added during the pass.
    keep.insert(keep.end(), std::make_move_iterator(waiters_.begin()), std::make_move_iterator(waiters_.end()));
    waiters_.swap(keep);
}

// A task that catches the cancellation may wait again, hence the rounds; the cap keeps one that
// does so endlessly from blocking shutdown.
void AsyncSystem::on_shutdown() {
    // Unwind every pending task with a cancellation, so none is left half-run.
    for (int round = 0; round < 64 && !waiters_.empty(); ++round) {
        std::vector<Waiter> current;
        current.swap(waiters_);
        for (Waiter& w : current) {
            w.state->cancelled = true;
            w.handle.resume();
        }
    }
}

// Time counts from the co_await, not from this call, and zero seconds still suspends.
WaitAwaiter delay(float seconds, CancellationToken token) {
    AsyncSystem::Waiter w{AsyncSystem::Kind::Delay, {}, nullptr, 0, seconds, 0, {}, std::move(token)};
    return WaitAwaiter{std::move(w), {}};
}

WaitAwaiter wait_until(std::function<bool()> predicate, CancellationToken token) {
    AsyncSystem::Waiter w{AsyncSystem::Kind::Until, {}, nullptr, 0, 0, 0, std::move(predicate), std::move(token)};
    return WaitAwaiter{std::move(w), {}};
}

WaitAwaiter wait_while(std::function<bool()> predicate, CancellationToken token) {
    auto negated = [p = std::move(predicate)] { return !p(); };
    return wait_until(std::move(negated), std::move(token));
}

WaitAwaiter next_frame(CancellationToken token) {
    AsyncSystem::Waiter w{AsyncSystem::Kind::NextFrame, {}, nullptr, 0, 0, 0, {}, std::move(token)};
    return WaitAwaiter{std::move(w), {}};
}

TimeoutController::TimeoutController() {
    if (Engine::has_current()) {
        AsyncSystem::get().add_timeout(this);
        registered_ = true;
    }
}

TimeoutController::~TimeoutController() {
    if (registered_ && Engine::has_current())
        if (auto* sys = Engine::current().find_system<AsyncSystem>()) sys->remove_timeout(this);
}

CancellationToken TimeoutController::timeout(float seconds) {
    // A timer stopped by reset() before it fired keeps its source, so arming it again returns the
    // same token.
    if (!source_ || fired_) {
        source_ = std::make_unique<CancellationSource>();
        fired_ = false;
    }
    remaining_ = seconds;
    running_ = true;
    armed_frame_ = Engine::has_current() ? Engine::current().time().frame_count() : 0;
    return source_->token();
}

void TimeoutController::reset() { running_ = false; }

void TimeoutController::tick(float dt) {
    if (!running_) return;
    // With steps of 0.5, timeout(1) armed in frame 10 skips that frame, has 0.5 left after frame
    // 11 and fires in frame 12.
    if (Engine::has_current() && Engine::current().time().frame_count() == armed_frame_) return;
    remaining_ -= dt;
    if (remaining_ <= kTimeTolerance) {
        running_ = false;
        fired_ = true;
        source_->cancel();
    }
}

}  // namespace engine
