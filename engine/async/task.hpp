#pragma once
// Tasks: eager C++20 coroutines resumed by the frame loop. A task runs inside the call
// that makes it up to its first wait; when it finishes, whoever awaits it continues at
// once. A task that nobody awaits runs on by itself and its failure goes to the log
// (a cancellation ends it silently).
#include <coroutine>
#include <exception>
#include <optional>
#include <string_view>
#include <utility>

#include "engine/core/cancellation.hpp"

namespace engine {

class Object;

// The log line of a failure that ends a task, or a step run like one: a cancellation ends it
// silently, an exception is logged with `context`, anything else as a failure of unknown kind
// in `what`.
void log_task_failure(std::exception_ptr error, const Object* context, std::string_view what = "a task");

namespace detail {

struct TaskPromiseBase {
    std::coroutine_handle<> continuation;
    std::exception_ptr error;
    bool detached = false;
    bool observed = false;  // someone took the result or the error
    const Object* context = nullptr;

    std::suspend_never initial_suspend() noexcept { return {}; }
    void unhandled_exception() noexcept { error = std::current_exception(); }

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        template <class P>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<P> h) noexcept {
            TaskPromiseBase& p = h.promise();
            if (p.continuation) return p.continuation;
            if (p.detached) {
                if (p.error) log_task_failure(p.error, p.context);
                h.destroy();
            }
            return std::noop_coroutine();
        }
        void await_resume() const noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
};

template <class T>
struct TaskPromise : TaskPromiseBase {
    std::optional<T> value;
    template <class U>
    void return_value(U&& v) {
        value.emplace(std::forward<U>(v));
    }
};

template <>
struct TaskPromise<void> : TaskPromiseBase {
    void return_void() {}
};

}  // namespace detail

template <class T = void>
class [[nodiscard]] Task {
public:
    struct promise_type : detail::TaskPromise<T> {
        Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    Task(Task&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Task& operator=(Task&& o) noexcept {
        if (this != &o) {
            release();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    // A task dropped before it ends keeps running on its own.
    ~Task() { release(); }

    bool valid() const { return static_cast<bool>(h_); }
    bool done() const { return !h_ || h_.done(); }
    bool faulted() const { return h_ && h_.done() && h_.promise().error; }
    bool cancelled() const {
        if (!faulted()) return false;
        try {
            std::rethrow_exception(h_.promise().error);
        } catch (const OperationCancelled&) {
            return true;
        } catch (...) {
            return false;
        }
    }

    // Lets it run on by itself; a failure is logged with `context`.
    void detach(const Object* context = nullptr) {
        if (!h_) return;
        h_.promise().context = context;
        if (h_.done()) {
            if (h_.promise().error && !h_.promise().observed) log_task_failure(h_.promise().error, context);
            h_.destroy();
        } else {
            h_.promise().detached = true;
        }
        h_ = {};
    }

    auto operator co_await() && noexcept { return Awaiter{h_}; }
    auto operator co_await() & noexcept { return Awaiter{h_}; }

    struct Awaiter {
        Handle h;
        bool await_ready() const noexcept { return !h || h.done(); }
        void await_suspend(std::coroutine_handle<> awaiting) noexcept { h.promise().continuation = awaiting; }
        T await_resume() {
            if (!h) {
                if constexpr (!std::is_void_v<T>) return T{};
                else return;
            }
            h.promise().observed = true;
            h.promise().continuation = {};
            if (h.promise().error) std::rethrow_exception(h.promise().error);
            if constexpr (!std::is_void_v<T>) return std::move(*h.promise().value);
        }
    };

private:
    explicit Task(Handle h) : h_(h) {}
    void release() {
        if (!h_) return;
        // Dropped while awaited is impossible; dropped unobserved logs its failure.
        detach(h_.promise().context);
    }
    Handle h_;
};

// Fire and forget: failures go to the log with `context`; a cancellation is silent.
template <class T>
void launch(Task<T> task, const Object* context = nullptr) {
    task.detach(context);
}

}  // namespace engine
