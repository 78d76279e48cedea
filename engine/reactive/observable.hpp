#pragma once
// Observable values: a write of an equal value notifies nobody; a different one is stored
// first, then every handler is called in subscription order. Subscribing delivers the
// current value at once. Subscriptions can be tied to a component's destruction.
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/scene/component.hpp"

namespace engine {

class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> dispose) : dispose_(std::make_shared<std::function<void()>>(std::move(dispose))) {}
    void dispose() const {
        if (dispose_ && *dispose_) {
            auto fn = std::move(*dispose_);
            *dispose_ = nullptr;
            fn();
        }
    }
    // Ends the subscription when the component (or its object) is destroyed.
    Subscription& add_to(Component& owner) {
        auto d = dispose_;
        owner.destroy_token().on_cancel([d] {
            if (d && *d) {
                auto fn = std::move(*d);
                *d = nullptr;
                fn();
            }
        });
        return *this;
    }

private:
    std::shared_ptr<std::function<void()>> dispose_;
};

template <class T>
class ObservableValue {
public:
    explicit ObservableValue(T initial = T{}) : state_(std::make_shared<State>()) { state_->value = initial; }

    const T& value() const { return state_->value; }
    void set_value(const T& v) {
        if (state_->value == v) return;
        state_->value = v;
        // Handlers added during the notification are not called for this change.
        ++state_->notifying;
        const std::size_t n = state_->subs.size();
        for (std::size_t i = 0; i < n && i < state_->subs.size(); ++i) {
            if (!state_->subs[i].active) continue;
            auto fn = state_->subs[i].handler;  // a handler may dispose itself
            fn(state_->value);
        }
        --state_->notifying;
    }

    Subscription subscribe(std::function<void(const T&)> handler) {
        handler(state_->value);
        if (state_->notifying == 0)
            std::erase_if(state_->subs, [](const Sub& s) { return !s.active; });
        const int id = state_->next_id++;
        state_->subs.push_back({id, std::move(handler), true});
        std::weak_ptr<State> weak = state_;
        return Subscription([weak, id] {
            if (auto s = weak.lock())
                for (auto& sub : s->subs)
                    if (sub.id == id) {
                        sub.active = false;
                        sub.handler = [](const T&) {};
                    }
        });
    }
    // Passes a value only when it differs from the last one passed (the first always passes).
    Subscription subscribe_distinct(std::function<void(const T&)> handler) {
        auto last = std::make_shared<std::optional<T>>();
        return subscribe([last, handler = std::move(handler)](const T& v) {
            if (*last && **last == v) return;
            *last = v;
            handler(v);
        });
    }
    std::size_t active_subscriptions() const {
        std::size_t n = 0;
        for (const auto& s : state_->subs) n += s.active;
        return n;
    }

private:
    struct Sub {
        int id;
        std::function<void(const T&)> handler;
        bool active;
    };
    struct State {
        T value{};
        std::vector<Sub> subs;
        int next_id = 1;
        int notifying = 0;
    };
    std::shared_ptr<State> state_;
};

}  // namespace engine
