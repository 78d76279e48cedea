#pragma once
// Pointer handlers and buttons. A click is a press and a release over the same element,
// delivered after the release.
#include <functional>
#include <vector>

#include "engine/core/event.hpp"
#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"

namespace engine {

class SceneObject;

struct PointerEventData {
    Vector2 position;          // screen pixels
    SceneObject* press_target = nullptr;
};

class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void on_pointer_down(const PointerEventData& data) = 0;
};
class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void on_pointer_up(const PointerEventData& data) = 0;
};
class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void on_pointer_click(const PointerEventData& data) = 0;
};


class Button : public Component, public PointerClickHandler {
public:
    Button() = default;
    ENGINE_CLONEABLE(Button)
    bool interactable = true;
    Event<> on_click;
    // False when the button or an enclosing canvas group is not interactable.
    bool is_interactable() const;
    void on_pointer_click(const PointerEventData& data) override;

    // A copy starts with no listeners: the ones added at run time belong to the original.
    Button(const Button& o) : Component(o), PointerClickHandler(), interactable(o.interactable) {}
};

}  // namespace engine
