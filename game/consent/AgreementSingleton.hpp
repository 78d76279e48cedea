#pragma once
// Base of the consent popup: the one component of its type, found on demand. Unlike the
// managers' base it logs nothing when none is found, and a later duplicate takes its whole
// object with it.
#include "engine/app/engine.hpp"
#include "engine/scene/scene.hpp"

template <class T>
class AgreementSingleton : public engine::Component {
public:
    AgreementSingleton() = default;

    // The held instance; looked up among active objects while none is held.
    static T* Instance() {
        if (T* held = instance.get()) return held;
        instance = engine::Engine::has_current() ? engine::Engine::current().scene().find_first_of_type<T>() : nullptr;
        return instance.get();
    }

protected:
    void on_create() override { CheckInstance(); }

    void CheckInstance() {
        if (!instance) {
            instance = static_cast<T*>(this);
            return;
        }
        if (Instance() == static_cast<T*>(this)) return;
        scene().destroy(object());
    }

private:
    static inline engine::Ref<T> instance;
};
