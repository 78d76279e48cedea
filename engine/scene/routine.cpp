/*
 * Asks the current scene about an id; no scene means not running.
 */
#include "engine/scene/routine.hpp"

#include "engine/scene/scene.hpp"

namespace engine {

bool RoutineHandle::running() const {
    Scene* s = Scene::current();
    return id_ != 0 && s && s->routine_running(id_);
}

}  // namespace engine
