#pragma once
// The settings-page template's own singleton base: the one component of T in the scene,
// found on demand among active objects. A later duplicate removes itself (the component
// only). Each failed look-up writes "<Namespace.Type> is nothing." to the log.
#include <typeinfo>

#include "engine/app/engine.hpp"
#include "engine/scene/scene.hpp"

namespace TemplateUIViews::Scripts::Common {

// Writes "<Namespace.Type> is nothing." (namespaces joined by dots).
void LogNothing(const std::type_info& type);

template <class T>
class Singleton : public engine::Component {
public:
    static T* Instance() {
        if (T* held = instance.get(); held && !held->destroy_pending()) return held;
        instance = engine::Engine::has_current() ? engine::Engine::current().scene().find_first_of_type<T>() : nullptr;
        if (!instance) LogNothing(typeid(T));
        return instance.get();
    }

protected:
    Singleton() = default;
    void on_create() override { (void)CheckInstance(); }

private:
    bool CheckInstance() {
        T* held = instance.get();
        if (!held || held->destroy_pending()) {
            instance = static_cast<T*>(this);
            return true;
        }
        if (Instance() != static_cast<T*>(this)) {
            scene().destroy(*this);
            return false;
        }
        return true;
    }

protected:
    static inline engine::Ref<T> instance;
};

}  // namespace TemplateUIViews::Scripts::Common
