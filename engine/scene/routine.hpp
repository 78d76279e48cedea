#pragma once
// Per-frame routines: C++20 coroutines run by the scene on a component. Making a
// routine does nothing; starting it runs its first step inside the starting call.
#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

struct NextFrame {};
struct EndOfFrame {};
struct WaitSeconds {  // scaled seconds
    float seconds = 0;
};
struct WaitUntilTrue {  // tested once per frame, first in the next frame
    std::function<bool()> predicate;
};

class Routine {
public:
    struct promise_type {
        enum class Wait { None, NextFrame, EndOfFrame, Seconds, Until };
        Wait wait = Wait::None;
        float seconds = 0;
        float waited = 0;
        std::function<bool()> predicate;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        struct Suspend {
            bool await_ready() const noexcept { return false; }
            void await_suspend(std::coroutine_handle<>) const noexcept {}
            void await_resume() const noexcept {}
        };
        Suspend await_transform(NextFrame) {
            wait = Wait::NextFrame;
            return {};
        }
        Suspend await_transform(EndOfFrame) {
            wait = Wait::EndOfFrame;
            return {};
        }
        Suspend await_transform(WaitSeconds w) {
            wait = Wait::Seconds;
            seconds = w.seconds;
            waited = 0;
            return {};
        }
        Suspend await_transform(WaitUntilTrue w) {
            wait = Wait::Until;
            predicate = std::move(w.predicate);
            return {};
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    ~Routine() {
        if (h_) h_.destroy();
    }
    Handle release() { return std::exchange(h_, {}); }
    bool valid() const { return static_cast<bool>(h_); }

private:
    explicit Routine(Handle h) : h_(h) {}
    Handle h_;
};

// Identifies a started routine; running() turns false when it ends or is stopped.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(unsigned long long id) : id_(id) {}
    unsigned long long id() const { return id_; }
    bool running() const;
    explicit operator bool() const { return id_ != 0; }

private:
    unsigned long long id_ = 0;
};

}  // namespace engine
