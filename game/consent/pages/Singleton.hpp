#pragma once
// The settings-page template's own singleton base: the one component of T in the scene,
// found on demand among active objects. A later duplicate removes itself (the component
// only). Each failed look-up writes "<Namespace.Type> is nothing." to the log.
#include <string>
#include <typeinfo>

#include "engine/app/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/scene/scene.hpp"

namespace TemplateUIViews::Scripts::Common {

template <class T>
class Singleton : public engine::Component {
public:
    static T* Instance() {
        if (T* held = instance.get(); held && !held->destroy_pending()) return held;
        instance = engine::Engine::has_current() ? engine::Engine::current().scene().find_first_of_type<T>() : nullptr;
        if (!instance) engine::Log::info(DottedTypeName() + " is nothing.");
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

    static std::string DottedTypeName() {
        std::string name = engine::demangled_type_name(typeid(T));
        for (std::string::size_type at = name.find("::"); at != std::string::npos; at = name.find("::", at))
            name.replace(at, 2, ".");
        return name;
    }

    static inline engine::Ref<T> instance;
};

}  // namespace TemplateUIViews::Scripts::Common
