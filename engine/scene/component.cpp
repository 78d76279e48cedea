/*
 * Connects a component to its object and scene: most calls are passed on to the scene, which keeps
 * the routines, the pending invokes and the lifecycle order. What stays here is the enabled flag,
 * the cancellation source, the table of invokable functions and the readable type name.
 */
#include "engine/scene/component.hpp"

#include <cstdlib>
#include <cxxabi.h>
#include <typeinfo>

#include "engine/core/log.hpp"
#include "engine/scene/scene.hpp"

namespace engine {

Component::Component() = default;
// Only enabled_ is carried over. The copy starts unattached and uncreated, and without invokables,
// whose functions may be bound to the original.
Component::Component(const Component& o) : Object(), enabled_(o.enabled_) {}
Component::~Component() = default;

// This and the next two accessors need an attached component: object_ is null until then.
Transform& Component::transform() const { return object_->transform(); }
Scene& Component::scene() const { return object_->scene(); }
const std::string& Component::name() const { return object_->name(); }

bool Component::is_active_and_enabled() const {
    return object_ && enabled_ && created_ && object_->active_in_hierarchy();
}

void Component::set_enabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // While loading or inactive only the flag changes; end_load() or awaken() reads it later.
    if (!object_ || object_->scene().loading() || !object_->active_in_hierarchy()) return;
    if (on) {
        object_->scene().enable_component(*this);
    } else {
        object_->scene().disable_component(*this);
    }
}

CancellationToken Component::destroy_token() {
    if (!destroy_source_) destroy_source_ = std::make_unique<CancellationSource>();
    return destroy_source_->token();
}

RoutineHandle Component::start_routine(Routine routine) { return scene().start_routine(*this, std::move(routine)); }
void Component::stop_routine(RoutineHandle h) { scene().stop_routine(h.id()); }
void Component::stop_all_routines() { scene().stop_routines_of(*this); }

void Component::register_invokable(std::string n, std::function<void()> fn) {
    invokables_.emplace_back(std::move(n), std::move(fn));
}

// The first registration of a name wins; an unknown name is logged and nothing is scheduled.
void Component::invoke(std::string_view method, float delay) {
    for (const auto& [n, fn] : invokables_)
        if (n == method) {
            scene().schedule_invoke(*this, n, delay);
            return;
        }
    Log::error("Trying to Invoke method: " + type_name() + "." + std::string(method) + " couldn't be called.", this);
}
void Component::cancel_invoke(std::string_view method) { scene().cancel_invokes(*this, method); }
void Component::cancel_invoke() { scene().cancel_invokes(*this, {}); }
bool Component::is_invoking(std::string_view method) const { return scene().has_invoke(*this, method); }

std::string demangled_type_name(const std::type_info& info) {
    int status = 0;
    // The demangler allocates its result with malloc, hence the free below; on failure the raw
    // name is used.
    char* d = abi::__cxa_demangle(info.name(), nullptr, nullptr, &status);
    std::string s = status == 0 && d ? d : info.name();
    std::free(d);
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // Skips both colons: "engine::Sprite" becomes "engine.Sprite".
        if (s[i] == ':' && i + 1 < s.size() && s[i + 1] == ':') {
            out += '.';
            ++i;
        } else {
            out += s[i];
        }
    }
    return out;
}

std::string Component::type_name() const { return demangled_type_name(typeid(*this)); }

}  // namespace engine
