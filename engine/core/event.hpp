#pragma once
// A list of listeners called in the order they were added (scene-wired events, clicks).
#include <functional>
#include <vector>

namespace engine {

template <class... A>
class Event {
public:
    void add_listener(std::function<void(A...)> fn) { listeners_.push_back(std::move(fn)); }
    void remove_all_listeners() { listeners_.clear(); }
    std::size_t listener_count() const { return listeners_.size(); }
    void invoke(A... args) const {
        const auto copy = listeners_;  // a listener may add another
        for (const auto& fn : copy) fn(args...);
    }

private:
    std::vector<std::function<void(A...)>> listeners_;
};

}  // namespace engine
