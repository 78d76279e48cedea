/*
 * Lets a source and its tokens share one CancelState through shared_ptr, so a token stays usable
 * after its source is gone. cancel sets the flag and runs the registered callbacks once; later
 * calls do nothing. The state has no lock or atomic, so using it from several threads needs
 * synchronisation from outside.
 */
#pragma once
// Cancellation sources and tokens: a token reports when its source was cancelled.
#include <exception>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

struct OperationCancelled : std::exception {
    const char* what() const noexcept override { return "the operation was cancelled"; }
};

namespace detail {
struct CancelState {
    bool cancelled = false;
    // Ids start at 1 because on_cancel returns 0 when nothing was registered.
    int next_id = 1;
    std::vector<std::pair<int, std::function<void()>>> callbacks;
};
}  // namespace detail

class CancellationToken {
public:
    CancellationToken() = default;  // never cancelled
    bool cancelled() const { return state_ && state_->cancelled; }
    bool can_be_cancelled() const { return static_cast<bool>(state_); }
    void throw_if_cancelled() const {
        if (cancelled()) throw OperationCancelled{};
    }
    // Runs fn when cancelled (at once when already cancelled). Returns an id for unregister.
    int on_cancel(std::function<void()> fn) const;
    void unregister(int id) const;

private:
    friend class CancellationSource;
    explicit CancellationToken(std::shared_ptr<detail::CancelState> s) : state_(std::move(s)) {}
    std::shared_ptr<detail::CancelState> state_;
};

class CancellationSource {
public:
    CancellationSource() : state_(std::make_shared<detail::CancelState>()) {}
    CancellationToken token() const { return CancellationToken(state_); }
    bool cancelled() const { return state_->cancelled; }
    void cancel();

private:
    std::shared_ptr<detail::CancelState> state_;
};

inline int CancellationToken::on_cancel(std::function<void()> fn) const {
    if (!state_) return 0;
    if (state_->cancelled) {
        fn();
        return 0;
    }
    const int id = state_->next_id++;
    state_->callbacks.emplace_back(id, std::move(fn));
    return id;
}

inline void CancellationToken::unregister(int id) const {
    if (!state_) return;
    auto& cbs = state_->callbacks;
    // An id that is 0, unknown or already removed matches nothing, and the call has no effect.
    for (auto it = cbs.begin(); it != cbs.end(); ++it)
        if (it->first == id) {
            cbs.erase(it);
            return;
        }
}

inline void CancellationSource::cancel() {
    if (state_->cancelled) return;
    // Set before the callbacks run, so one registered from inside a callback runs at once.
    state_->cancelled = true;
    // The loop walks a list of its own, so callbacks may register or unregister without disturbing
    // it. Unregistering at this point no longer stops a callback that is still waiting its turn.
    auto cbs = std::move(state_->callbacks);
    state_->callbacks.clear();
    for (auto& [id, fn] : cbs) fn();
}

}  // namespace engine
