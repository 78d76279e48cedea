#include "engine/scene/scene.hpp"

#include <algorithm>
#include <iterator>
#include <cxxabi.h>
#include <typeinfo>

#include "engine/core/log.hpp"
#include "engine/core/time.hpp"

namespace engine {

namespace {
Scene* g_current = nullptr;
}

Scene* Scene::current() { return g_current; }

// ---------------------------------------------------------------- Component

Component::Component() = default;
Component::Component(const Component& o) : Object(), enabled_(o.enabled_) {}
Component::~Component() = default;

Transform& Component::transform() const { return object_->transform(); }
Scene& Component::scene() const { return object_->scene(); }
const std::string& Component::name() const { return object_->name(); }

bool Component::is_active_and_enabled() const {
    return object_ && enabled_ && created_ && object_->active_in_hierarchy();
}

void Component::set_enabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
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
    char* d = abi::__cxa_demangle(info.name(), nullptr, nullptr, &status);
    std::string s = status == 0 && d ? d : info.name();
    std::free(d);
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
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

bool RoutineHandle::running() const {
    Scene* s = Scene::current();
    return id_ != 0 && s && s->routine_running(id_);
}

// ---------------------------------------------------------------- Transform

Vector3 Transform::lossy_scale() const {
    Vector3 s = local_scale_;
    for (const Transform* p = parent_; p; p = p->parent_) s = Vector3::scale(s, p->local_scale_);
    return s;
}

Quaternion Transform::rotation() const {
    Quaternion q = local_rotation_;
    for (const Transform* p = parent_; p; p = p->parent_) q = p->local_rotation_ * q;
    return q;
}

Vector3 Transform::transform_point(Vector3 local) const {
    Vector3 p = local;
    for (const Transform* t = this; t; t = t->parent_)
        p = t->local_position_ + t->local_rotation_ * Vector3::scale(t->local_scale_, p);
    return p;
}

Vector3 Transform::position() const { return parent_ ? parent_->transform_point(local_position_) : local_position_; }

Vector3 Transform::inverse_transform_point(Vector3 world) const {
    const Vector3 parent_local = parent_ ? parent_->inverse_transform_point(world) : world;
    const Vector3 d = local_rotation_.inverse() * (parent_local - local_position_);
    auto safe_div = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
    return {safe_div(d.x, local_scale_.x), safe_div(d.y, local_scale_.y), safe_div(d.z, local_scale_.z)};
}

void Transform::set_position(Vector3 world) {
    local_position_ = parent_ ? parent_->inverse_transform_point(world) : world;
    touch();
}

void Transform::set_rotation(Quaternion world) {
    local_rotation_ = parent_ ? (parent_->rotation().inverse() * world).normalized() : world;
    touch();
}

void Transform::rotate_around(Vector3 point, Vector3 axis, float degrees) {
    const Quaternion q = Quaternion::angle_axis(degrees, axis);
    const Vector3 p = position();
    set_position(point + q * (p - point));
    set_rotation((q * rotation()).normalized());
}

bool Transform::is_child_of(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

int Transform::sibling_index() const {
    const auto& list = parent_ ? parent_->children_ : object().scene().roots_;
    const auto it = std::find(list.begin(), list.end(), this);
    return static_cast<int>(it - list.begin());
}

void Transform::set_sibling_index(int index) {
    auto& list = parent_ ? parent_->children_ : object().scene().roots_;
    list.erase(std::find(list.begin(), list.end(), this));
    const auto at = static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(list.size())));
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), this);
}

void Transform::set_parent(Transform* new_parent, bool keep_world) {
    if (new_parent == parent_) return;
    if (new_parent && new_parent->is_child_of(*this)) return;  // would make a cycle
    SceneObject& o = object();
    const bool was_active = o.active_in_hierarchy();
    const Vector3 wp = position();
    const Quaternion wr = rotation();
    const Vector3 ws = lossy_scale();
    auto& old_list = parent_ ? parent_->children_ : o.scene().roots_;
    // From the back: a child that just came (a group's member waiting while the group moves)
    // is found at once, also under a parent of thousands.
    old_list.erase(std::prev(std::find(old_list.rbegin(), old_list.rend(), this).base()));
    parent_ = new_parent;
    (parent_ ? parent_->children_ : o.scene().roots_).push_back(this);
    if (keep_world) {
        set_position(wp);
        set_rotation(wr);
        const Vector3 ps = parent_ ? parent_->lossy_scale() : Vector3::one();
        // Under a parent flattened to zero (a panel closed at scale 0) no local scale keeps
        // the world one; the object keeps its own, so it shows at its size when the parent opens.
        auto keep = [](float world, float parent, float own) { return parent != 0 ? world / parent : own; };
        local_scale_ = {keep(ws.x, ps.x, local_scale_.x), keep(ws.y, ps.y, local_scale_.y),
                        keep(ws.z, ps.z, local_scale_.z)};
    }
    touch();
    o.scene().activation_changed(o, was_active);
}

// ---------------------------------------------------------------- SceneObject

SceneObject::SceneObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {}
SceneObject::~SceneObject() = default;

bool SceneObject::active_in_hierarchy() const {
    for (const Transform* t = transform_; t; t = t->parent())
        if (!t->object().active_self_) return false;
    return true;
}

void SceneObject::set_active(bool on) {
    if (active_self_ == on) return;
    const bool was = active_in_hierarchy();
    active_self_ = on;
    scene_->activation_changed(*this, was);
}

void SceneObject::attach(std::unique_ptr<Component> c) {
    Component& ref = *c;
    ref.object_ = this;
    components_.push_back(std::move(c));
    scene_->register_component(ref);
    if (!scene_->loading() && active_in_hierarchy()) {
        scene_->create_component(ref);
        if (ref.enabled_ && !ref.destroy_pending_ && active_in_hierarchy()) scene_->enable_component(ref);
    }
}

// ---------------------------------------------------------------- Scene

Scene::Scene() { g_current = this; }

Scene::~Scene() {
    for (auto& r : routines_)
        if (r->handle) r->handle.destroy();
    routines_.clear();
    // Children before parents is not needed: objects are plain owned memory here.
    objects_.clear();
    if (g_current == this) g_current = nullptr;
}

SceneObject& Scene::create_object(std::string name, Transform* parent) {
    auto obj = std::make_unique<SceneObject>(*this, std::move(name));
    SceneObject& o = *obj;
    objects_.push_back(std::move(obj));
    auto t = std::make_unique<Transform>();
    o.transform_ = t.get();
    t->object_ = &o;
    t->created_ = true;
    o.components_.push_back(std::move(t));
    roots_.push_back(o.transform_);
    if (parent) o.transform_->set_parent(parent, true);
    return o;
}

SceneObject& Scene::instantiate(const SceneObject& original, Transform* parent) {
    SceneObject& copy = create_object(original.name(), nullptr);
    copy.tag_ = original.tag_;
    copy.active_self_ = false;  // enable after the subtree is built
    const Transform& src = original.transform();
    copy.transform_->local_position_ = src.local_position_;
    copy.transform_->local_rotation_ = src.local_rotation_;
    copy.transform_->local_scale_ = src.local_scale_;
    ++loading_;
    for (const auto& c : original.components_) {
        if (c.get() == original.transform_) continue;
        if (auto cc = c->clone_component()) copy.attach(std::move(cc));
    }
    for (Transform* ch : src.children()) {
        SceneObject& sub = instantiate(ch->object(), copy.transform_);
        (void)sub;
    }
    --loading_;
    copy.transform_->touch();
    if (parent) {
        copy.transform_->parent_ = parent;
        roots_.erase(std::find(roots_.begin(), roots_.end(), copy.transform_));
        parent->children_.push_back(copy.transform_);
    }
    if (original.active_self_) copy.set_active(true);
    return copy;
}

void Scene::create_component(Component& c) {
    c.created_ = true;
    c.scene_attached();
    c.on_create();
}

void Transform::note_moved() { object().scene().note_moved(*this); }

void Scene::note_moved(Transform& t) {
    t.moved_ = true;
    moved_.push_back(&t);
}

void Scene::tell_moved(Transform& t) {
    for (const auto& c : t.object().components_) c->world_moved();
    for (Transform* ch : t.children_) tell_moved(*ch);
}

void Scene::tell_moved_transforms() {
    // A notice may move nothing, but keep the list stable while it is walked anyway.
    for (std::size_t i = 0; i < moved_.size(); ++i) {
        Transform* t = moved_[i];
        t->moved_ = false;
        tell_moved(*t);
    }
    moved_.clear();
}

void Scene::register_component(Component& c) {
    c.seq_ = next_seq_++;
    components_.push_back(&c);
    order_dirty_ = true;
}

const std::vector<Component*>& Scene::ordered() {
    if (order_dirty_) {
        ordered_ = components_;
        std::stable_sort(ordered_.begin(), ordered_.end(), [](const Component* a, const Component* b) {
            return a->execution_order() < b->execution_order();
        });
        order_dirty_ = false;
    }
    return ordered_;
}

void Scene::enable_component(Component& c) {
    if (c.was_enabled_ || c.destroy_pending_) return;
    c.was_enabled_ = true;
    c.on_enable();
}

void Scene::disable_component(Component& c) {
    if (!c.was_enabled_) return;
    c.was_enabled_ = false;
    c.on_disable();
}

void Scene::awaken(SceneObject& o) {
    // Components added during these calls are handled by attach itself.
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        if (c.destroy_pending_) continue;
        if (!c.created_) create_component(c);
        if (c.enabled_ && o.active_in_hierarchy()) enable_component(c);
    }
}

void Scene::activation_changed(SceneObject& root, bool was_active) {
    if (loading()) return;
    const bool now = root.active_in_hierarchy();
    if (now == was_active) return;
    // Pre-order walk over the subtree that switched with the root.
    std::vector<SceneObject*> stack{&root};
    std::vector<SceneObject*> order;
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        if (o != &root && !o->active_self_) continue;  // stays inactive either way
        order.push_back(o);
        const auto& ch = o->transform_->children();
        for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back(&(*it)->object());
    }
    for (SceneObject* o : order) {
        if (now) {
            awaken(*o);
        } else {
            for (std::size_t i = 0; i < o->components_.size(); ++i) {
                Component& c = *o->components_[i];
                disable_component(c);
                stop_routines_of(c);
            }
        }
    }
}

void Scene::begin_load() { ++loading_; }

void Scene::end_load() {
    if (loading_ == 0 || --loading_ > 0) return;
    // Creation steps of every active object first, then their enabling, as a loaded
    // scene does.
    std::vector<SceneObject*> order;
    std::vector<Transform*> stack(roots_.rbegin(), roots_.rend());
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        if (!t->object().active_self_) continue;
        order.push_back(&t->object());
        for (auto it = t->children().rbegin(); it != t->children().rend(); ++it) stack.push_back(*it);
    }
    for (SceneObject* o : order)
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            if (!c.created_ && !c.destroy_pending_) create_component(c);
        }
    for (SceneObject* o : order)
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            if (c.created_ && c.enabled_ && o->active_in_hierarchy()) enable_component(c);
        }
}

SceneObject* Scene::find_with_tag(std::string_view tag) const {
    for (const auto& o : objects_)
        if (!o->destroy_pending_ && o->tag_ == tag && o->active_in_hierarchy()) return o.get();
    return nullptr;
}

SceneObject* Scene::find(std::string_view name) const {
    for (const auto& o : objects_)
        if (!o->destroy_pending_ && o->name_ == name && o->active_in_hierarchy()) return o.get();
    return nullptr;
}

void Scene::destroy(SceneObject& o) {
    if (o.destroy_pending_) return;
    o.destroy_pending_ = true;
    pending_object_destroys_.push_back(&o);
}

void Scene::destroy(Component& c) {
    if (&c == c.object_->transform_) {
        destroy(*c.object_);
        return;
    }
    if (c.destroy_pending_) return;
    pending_component_destroys_.push_back(&c);
    c.destroy_pending_ = true;
}

void Scene::destroy_all() {
    for (Transform* t : std::vector<Transform*>(roots_)) destroy(t->object());
}

void Scene::finish_destroy_component(Component& c) {
    disable_component(c);
    if (c.created_) {
        c.on_destroy();
        c.scene_detached();
    }
    if (c.destroy_source_) c.destroy_source_->cancel();
    stop_routines_of(c);
    c.mark_dead();
}

void Scene::finish_destroy(SceneObject& o) {
    // Children go with their parent.
    for (Transform* ch : std::vector<Transform*>(o.transform_->children())) finish_destroy(ch->object());
    for (auto it = o.components_.rbegin(); it != o.components_.rend(); ++it) {
        (*it)->destroy_pending_ = true;
        finish_destroy_component(**it);
    }
    o.destroy_pending_ = true;
    o.mark_dead();
}

void Scene::run_destroys() {
    while (!pending_object_destroys_.empty() || !pending_component_destroys_.empty()) {
        auto comps = std::move(pending_component_destroys_);
        pending_component_destroys_.clear();
        auto objs = std::move(pending_object_destroys_);
        pending_object_destroys_.clear();
        for (Component* c : comps)
            if (c->alive() && c->object_->alive()) finish_destroy_component(*c);
        for (SceneObject* o : objs)
            if (o->alive()) finish_destroy(*o);
        prune_routines();
        // Everything dead is still allocated here; unlink it before freeing.
        std::erase_if(components_, [](Component* c) { return !c->alive(); });
        std::erase_if(moved_, [](const Transform* t) { return !t->alive(); });
        order_dirty_ = true;
        std::erase_if(invokes_, [](const InvokeEntry& e) { return !e.owner; });
        for (auto& op : objects_) {
            SceneObject& o = *op;
            if (o.alive()) {
                std::erase_if(o.components_, [](const std::unique_ptr<Component>& c) { return !c->alive(); });
                continue;
            }
            Transform* t = o.transform_;
            if (t->parent_ && t->parent_->object().alive()) {
                auto& sib = t->parent_->children_;
                sib.erase(std::find(sib.begin(), sib.end(), t));
            } else if (!t->parent_) {
                roots_.erase(std::find(roots_.begin(), roots_.end(), t));
            }
        }
        std::erase_if(objects_, [](const std::unique_ptr<SceneObject>& o) { return !o->alive(); });
    }
}

// ---------------------------------------------------------------- phases

void Scene::run_starts() {
    snapshot_ = ordered();
    for (Component* c : snapshot_) {
        if (!c->alive() || c->started_ || c->destroy_pending_ || !c->is_active_and_enabled()) continue;
        c->started_ = true;
        c->on_start();
    }
}

void Scene::run_updates() {
    snapshot_ = ordered();
    for (Component* c : snapshot_)
        if (c->alive() && c->started_ && !c->destroy_pending_ && c->is_active_and_enabled()) c->on_update();
}

void Scene::run_late_updates() {
    snapshot_ = ordered();
    for (Component* c : snapshot_)
        if (c->alive() && c->started_ && !c->destroy_pending_ && c->is_active_and_enabled()) c->on_late_update();
}

void Scene::broadcast_pause(bool paused) {
    snapshot_ = ordered();
    for (Component* c : snapshot_)
        if (c->alive() && c->is_active_and_enabled()) c->on_application_pause(paused);
}

void Scene::broadcast_quit() {
    snapshot_ = ordered();
    for (Component* c : snapshot_)
        if (c->alive() && c->is_active_and_enabled()) c->on_application_quit();
}

// ---------------------------------------------------------------- routines

void Scene::resume(RoutineEntry& e) {
    auto& p = e.handle.promise();
    p.wait = Routine::promise_type::Wait::None;
    e.running = true;
    e.handle.resume();
    e.running = false;
    e.suspended_frame = frame_;
    if (p.error) {
        try {
            std::rethrow_exception(p.error);
        } catch (const std::exception& ex) {
            Log::exception(ex, e.owner);
        } catch (...) {
            Log::error("unknown failure in a routine", e.owner);
        }
        e.dead = true;
    }
    if (e.handle.done()) e.dead = true;
}

RoutineHandle Scene::start_routine(Component& owner, Routine routine) {
    if (!routine.valid()) return {};
    if (!owner.object().active_in_hierarchy()) {
        Log::error("Coroutine couldn't be started because the the game object '" + owner.name() + "' is inactive!",
                   &owner);
        return {};
    }
    auto entry = std::make_unique<RoutineEntry>();
    entry->id = next_routine_id_++;
    entry->owner = &owner;
    entry->handle = routine.release();
    RoutineEntry& e = *entry;
    routines_.push_back(std::move(entry));
    const auto id = e.id;
    resume(e);
    return RoutineHandle(id);
}

void Scene::stop_routine(unsigned long long id) {
    for (auto& r : routines_)
        if (r->id == id) r->dead = true;
    prune_routines();
}

void Scene::stop_routines_of(const Component& owner) {
    for (auto& r : routines_)
        if (r->owner == &owner) r->dead = true;
    prune_routines();
}

bool Scene::routine_running(unsigned long long id) const {
    for (const auto& r : routines_)
        if (r->id == id) return !r->dead;
    return false;
}

void Scene::prune_routines() {
    // A routine that stops itself is freed once it has suspended; never while the
    // list is being walked.
    if (routine_walk_ > 0) return;
    for (auto& r : routines_)
        if (r->dead && !r->running && r->handle) {
            r->handle.destroy();
            r->handle = {};
        }
    std::erase_if(routines_, [](const std::unique_ptr<RoutineEntry>& r) { return !r->handle; });
}

void Scene::run_routines(float scaled_delta) {
    using Wait = Routine::promise_type::Wait;
    ++routine_walk_;
    const std::size_t n = routines_.size();
    for (std::size_t i = 0; i < n && i < routines_.size(); ++i) {
        RoutineEntry& e = *routines_[i];
        if (e.dead || !e.handle) continue;
        auto& p = e.handle.promise();
        if (e.suspended_frame >= frame_) continue;  // suspended in this frame
        bool go = false;
        switch (p.wait) {
            case Wait::NextFrame: go = true; break;
            case Wait::Seconds:
                p.waited += scaled_delta;
                go = p.waited >= p.seconds - kTimeTolerance;
                break;
            case Wait::Until: go = !p.predicate || p.predicate(); break;
            default: break;
        }
        if (go) resume(e);
    }
    --routine_walk_;
    prune_routines();
    // Invokes that are due.
    const std::size_t m = invokes_.size();
    std::vector<std::pair<Ref<Component>, std::string>> due;
    for (std::size_t i = 0; i < m; ++i) {
        InvokeEntry& inv = invokes_[i];
        if (inv.scheduled_frame >= frame_) continue;
        inv.remaining -= scaled_delta;
        if (inv.remaining <= 0) due.emplace_back(inv.owner, inv.name);
    }
    if (due.empty()) return;
    std::erase_if(invokes_, [&](const InvokeEntry& e) { return e.scheduled_frame < frame_ && e.remaining <= 0; });
    for (auto& [owner, name] : due) {
        Component* c = owner.get();
        if (!c || c->destroy_pending_) continue;
        for (const auto& [n2, fn] : c->invokables_)
            if (n2 == name) {
                fn();
                break;
            }
    }
}

void Scene::run_end_of_frame() {
    ++routine_walk_;
    const std::size_t n = routines_.size();
    for (std::size_t i = 0; i < n && i < routines_.size(); ++i) {
        RoutineEntry& e = *routines_[i];
        if (e.dead || !e.handle) continue;
        if (e.handle.promise().wait == Routine::promise_type::Wait::EndOfFrame) resume(e);
    }
    --routine_walk_;
    prune_routines();
}

void Scene::schedule_invoke(Component& owner, std::string name, float delay) {
    invokes_.push_back({Ref<Component>(owner), std::move(name), delay, frame_});
}

void Scene::cancel_invokes(const Component& owner, std::string_view name) {
    std::erase_if(invokes_, [&](const InvokeEntry& e) {
        return e.owner.get() == &owner && (name.empty() || e.name == name);
    });
}

bool Scene::has_invoke(const Component& owner, std::string_view name) const {
    for (const auto& e : invokes_)
        if (e.owner.get() == &owner && (name.empty() || e.name == name)) return true;
    return false;
}

}  // namespace engine
