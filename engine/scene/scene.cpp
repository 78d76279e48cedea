/*
 * Owns the objects of a scene and drives their components through creation, enabling, starting,
 * updates and destruction, along with their routines and delayed invokes. Callbacks may add,
 * disable or destroy things midway, so phases walk a snapshot, destruction is queued until
 * run_destroys(), and dead routines stay listed while a walk is on. Loading raises a counter that
 * holds activation back until it drops to zero. frame_ keeps run_routines() from picking up a wait
 * or an invoke in the frame that made it.
 */
#include "engine/scene/scene.hpp"

#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/core/time.hpp"

namespace engine {

namespace {
Scene* g_current = nullptr;
}

Scene* Scene::current() { return g_current; }

Scene::Scene() { g_current = this; }

Scene::~Scene() {
    // Destroying a coroutine frame runs the destructors of its locals, which may refer to
    // components, so the frames go before the objects. No on_disable or on_destroy is called from
    // here.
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
    // The transform goes in as the first component and is marked created by hand, so awaken() and
    // end_load() do not run the creation step for it.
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
    // While this is raised activation_changed() returns at once, so the subtree is complete before
    // it is woken. The nested calls below raise it further.
    ++loading_;
    for (const auto& c : original.components_) {
        if (c.get() == original.transform_) continue;
        // A component whose clone_component() gives null is left out of the copy.
        if (auto cc = c->clone_component()) copy.attach(std::move(cc));
    }
    for (Transform* ch : src.children()) {
        SceneObject& sub = instantiate(ch->object(), copy.transform_);
        (void)sub;
    }
    --loading_;
    copy.transform_->touch();
    // Linked after the child loop, so an object cloned beneath itself does not copy its own copy,
    // and before set_active(), so the parent's state counts. The copied local pose is kept under
    // the new parent.
    if (parent) {
        copy.transform_->parent_ = parent;
        roots_.erase(std::find(roots_.begin(), roots_.end(), copy.transform_));
        parent->children_.push_back(copy.transform_);
    }
    if (original.active_self_) copy.set_active(true);
    return copy;
}

void Scene::create_component(Component& c) {
    // Set before the calls, so a nested awaken() from on_create does not create the component
    // again.
    c.created_ = true;
    c.scene_attached();
    c.on_create();
}


void Scene::note_moved(Transform& t) {
    t.moved_ = true;
    moved_.push_back(&t);
}

// A child's world pose follows its parent's, so the whole subtree is told. A child that is also
// listed in moved_ hears it twice.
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

// Appending keeps components_ in creation order, which the stable sort in ordered() relies on for
// ties.
void Scene::register_component(Component& c) {
    c.seq_ = next_seq_++;
    components_.push_back(&c);
    order_dirty_ = true;
}

// Sorts only after the component list has changed. Components created as A, B, C with execution
// orders 0, -10, 0 come out as B, A, C.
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
    // Set before the call, so enabling again from inside on_enable does nothing, while disabling
    // from there still gets its on_disable.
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
        // The component is held by unique_ptr, so this reference stays valid when on_create makes
        // the vector grow. The active state is asked for each component, since a callback may have
        // switched the object off.
        Component& c = *o.components_[i];
        if (c.destroy_pending_) continue;
        if (!c.created_) create_component(c);
        if (c.enabled_ && o.active_in_hierarchy()) enable_component(c);
    }
}

// was_active is the state before the switch. Turning on a child under an inactive parent leaves it
// inactive, so no callback runs.
void Scene::activation_changed(SceneObject& root, bool was_active) {
    if (loading()) return;
    const bool now = root.active_in_hierarchy();
    if (now == was_active) return;
    // Pre-order walk over the subtree that switched with the root.
    std::vector<SceneObject*> stack{&root};
    // Collected before the first callback, so a hierarchy change made by a callback does not
    // disturb the walk.
    std::vector<SceneObject*> order;
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        if (o != &root && !o->active_self_) continue;  // stays inactive either way
        order.push_back(o);
        const auto& ch = o->transform_->children();
        // Pushed backwards so the first child is popped first: with children A and B, the subtree
        // of A comes before B.
        for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back(&(*it)->object());
    }
    for (SceneObject* o : order) {
        if (now) {
            awaken(*o);
        } else {
            for (std::size_t i = 0; i < o->components_.size(); ++i) {
                Component& c = *o->components_[i];
                disable_component(c);
                // Routines depend on the object being active, not on the component being enabled,
                // so those of a disabled component end here too.
                stop_routines_of(c);
            }
        }
    }
}

void Scene::begin_load() { ++loading_; }

void Scene::end_load() {
    // Loads nest: after two begin_load() calls only the second end_load() goes on. A call without
    // a load is ignored.
    if (loading_ == 0 || --loading_ > 0) return;
    // Creation steps of every active object first, then their enabling, as a loaded
    // scene does.
    std::vector<SceneObject*> order;
    std::vector<Transform*> stack(roots_.rbegin(), roots_.rend());
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        // Drops the whole subtree; awaken() creates these components once their object becomes
        // active.
        if (!t->object().active_self_) continue;
        order.push_back(&t->object());
        for (auto it = t->children().rbegin(); it != t->children().rend(); ++it) stack.push_back(*it);
    }
    for (SceneObject* o : order)
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            if (!c.created_ && !c.destroy_pending_) create_component(c);
        }
    // State is read afresh here, since an on_create above may have disabled a component or
    // deactivated an object.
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

// Only queues: the object stays alive and in the hierarchy until run_destroys(), though find()
// already passes over it. A repeated call is ignored.
void Scene::destroy(SceneObject& o) {
    if (o.destroy_pending_) return;
    o.destroy_pending_ = true;
    pending_object_destroys_.push_back(&o);
}

void Scene::destroy(Component& c) {
    // Destroying the transform means destroying its object.
    if (&c == c.object_->transform_) {
        destroy(*c.object_);
        return;
    }
    if (c.destroy_pending_) return;
    pending_component_destroys_.push_back(&c);
    c.destroy_pending_ = true;
}

void Scene::destroy_all() {
    // Queuing the roots is enough, as finish_destroy() takes the children along.
    for (Transform* t : std::vector<Transform*>(roots_)) destroy(t->object());
}

// on_disable runs only if on_enable did, and on_destroy only if the component was created. It
// leaves the registries after on_destroy, and is marked dead last, so a Ref to it still resolves
// inside the callbacks.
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
    // Backwards, so later components go before earlier ones and the transform, added first, goes
    // last.
    for (auto it = o.components_.rbegin(); it != o.components_.rend(); ++it) {
        (*it)->destroy_pending_ = true;
        finish_destroy_component(**it);
    }
    o.destroy_pending_ = true;
    o.mark_dead();
}

// Repeats until both queues are empty, because on_disable and on_destroy may queue more. Each
// round runs the callbacks, removes what points at the dead, then frees them.
void Scene::run_destroys() {
    while (!pending_object_destroys_.empty() || !pending_component_destroys_.empty()) {
        auto comps = std::move(pending_component_destroys_);
        // A moved-from vector has no guaranteed content; clearing makes it empty for requests made
        // during this round.
        pending_component_destroys_.clear();
        auto objs = std::move(pending_object_destroys_);
        pending_object_destroys_.clear();
        for (Component* c : comps)
            if (c->alive() && c->object_->alive()) finish_destroy_component(*c);
        // An object already taken along with its parent is dead by now and is skipped.
        for (SceneObject* o : objs)
            if (o->alive()) finish_destroy(*o);
        prune_routines();
        // Everything dead is still allocated here; unlink it before freeing.
        std::erase_if(components_, [](Component* c) { return !c->alive(); });
        std::erase_if(moved_, [](const Transform* t) { return !t->alive(); });
        // ordered_ still holds pointers to the dead, so it must be rebuilt before its next use.
        order_dirty_ = true;
        std::erase_if(invokes_, [](const InvokeEntry& e) { return !e.owner; });
        for (auto& op : objects_) {
            SceneObject& o = *op;
            if (o.alive()) {
                std::erase_if(o.components_, [](const std::unique_ptr<Component>& c) { return !c->alive(); });
                continue;
            }
            Transform* t = o.transform_;
            // If the parent died too, its child list is freed with it and needs no unlinking.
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
    // A copy, because on_start may add components and cause ordered_ to be rebuilt. State is
    // checked right before each call, as an earlier callback may have disabled or destroyed the
    // component.
    snapshot_ = ordered();
    for (Component* c : snapshot_) {
        if (!c->alive() || c->started_ || c->destroy_pending_ || !c->is_active_and_enabled()) continue;
        c->started_ = true;
        c->on_start();
    }
}

// Requires started_, so a component created after run_starts() waits for the next run_starts()
// before its first update.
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

// Does not ask for started_, so components still waiting for on_start are told as well.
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
    // The next co_await sets this again; left at None, the routine would not be resumed by either
    // walk.
    p.wait = Routine::promise_type::Wait::None;
    // Keeps prune_routines() from destroying the frame while its own code is on the stack.
    e.running = true;
    e.handle.resume();
    e.running = false;
    e.suspended_frame = frame_;
    // The promise stored the exception; it is logged here and ends this routine alone, without
    // reaching the frame loop.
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

// An empty routine or an inactive object gives a handle with id 0, which tests false. In the
// inactive case the unreleased routine frees its frame on return.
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
    // The first step may start further routines and grow the list; the entry is on the heap, so e
    // stays valid.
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

// An ended routine may stay listed until the next prune, so dead counts as not running.
bool Scene::routine_running(unsigned long long id) const {
    for (const auto& r : routines_)
        if (r->id == id) return !r->dead;
    return false;
}

void Scene::prune_routines() {
    // A routine that stops itself is freed once it has suspended; never while the
    // list is being walked.
    if (routine_walk_ > 0) return;
    // Entries without a handle are erased below; one that is still running keeps its handle and
    // goes in a later prune.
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
    // Routines started during the walk land beyond n and are left for a later frame.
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
                // With a wait of 1 second and deltas of 0.25, the fourth visit reaches 1.0 and
                // resumes. The tolerance covers rounding in the sum, and a delta of 0 adds
                // nothing.
                p.waited += scaled_delta;
                go = p.waited >= p.seconds - kTimeTolerance;
                break;
            // An empty predicate counts as true.
            case Wait::Until: go = !p.predicate || p.predicate(); break;
            // EndOfFrame waits are left to run_end_of_frame().
            default: break;
        }
        if (go) resume(e);
    }
    --routine_walk_;
    prune_routines();
    // Invokes that are due.
    const std::size_t m = invokes_.size();
    // Owner and name are copied, since a called function may change invokes_ or destroy the owner.
    std::vector<std::pair<Ref<Component>, std::string>> due;
    for (std::size_t i = 0; i < m; ++i) {
        InvokeEntry& inv = invokes_[i];
        // So a delay of 0 runs in the next frame, not in the one that scheduled it.
        if (inv.scheduled_frame >= frame_) continue;
        inv.remaining -= scaled_delta;
        if (inv.remaining <= 0) due.emplace_back(inv.owner, inv.name);
    }
    if (due.empty()) return;
    // Same test as above, so exactly the collected entries go. Removing them before the calls lets
    // a function schedule itself again without losing the new entry.
    std::erase_if(invokes_, [&](const InvokeEntry& e) { return e.scheduled_frame < frame_ && e.remaining <= 0; });
    for (auto& [owner, name] : due) {
        Component* c = owner.get();
        // Only destruction holds a due invoke back; a disabled component or inactive object still
        // gets the call.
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
        // There is no suspended_frame test, so a wait begun earlier in this frame ends in it.
        // Awaiting EndOfFrame again waits for the next run, as each entry is visited once.
        if (e.handle.promise().wait == Routine::promise_type::Wait::EndOfFrame) resume(e);
    }
    --routine_walk_;
    prune_routines();
}

void Scene::schedule_invoke(Component& owner, std::string name, float delay) {
    invokes_.push_back({Ref<Component>(owner), std::move(name), delay, frame_});
}

// An empty name matches every invoke of the owner, which is how cancel_invoke() without arguments
// works.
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
