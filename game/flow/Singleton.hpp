#pragma once
// Base of the scene managers: the one component of each type, reachable through Instance().
#include <typeinfo>

#include "engine/app/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/scene/scene.hpp"

template <class T>
class Singleton : public engine::Component {
public:
    // The held instance; looked up among active objects while none is held.
    static T* Instance() {
        if (T* held = instance.get()) return held;
        if (engine::Engine::has_current()) instance = engine::Engine::current().scene().find_first_of_type<T>();
        if (!instance) engine::Log::info(engine::demangled_type_name(typeid(T)) + " is nothing.");
        return instance.get();
    }

protected:
    Singleton() = default;
    void on_create() override { CheckInstance(); }

private:
    void CheckInstance() {
        if (!instance) {
            instance = static_cast<T*>(this);
            return;
        }
        if (Instance() == static_cast<T*>(this)) return;
        scene().destroy(*this);
    }

    static inline engine::Ref<T> instance;
};
