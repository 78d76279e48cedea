#pragma once
// Base of the stage-flow buttons: a pointer down shrinks the button, then dims it and fires
// its action at once; a pointer up springs it back and brightens it. The action belongs to
// the press, so a finger that slides off before lifting still gets it.
#include <functional>

#include "engine/async/task.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/scene/component.hpp"

class AbstructButton : public engine::Component,
                       public engine::PointerDownHandler,
                       public engine::PointerUpHandler,
                       public engine::PointerClickHandler {
public:
    // The canvas group is a required companion: one is added when the object has none.
    void on_create() override;
    void on_enable() override;

    void on_pointer_down(const engine::PointerEventData& data) final;
    void on_pointer_up(const engine::PointerEventData& data) final;
    void on_pointer_click(const engine::PointerEventData& data) override { OnPointerClick(data); }
    virtual void OnPointerClick(const engine::PointerEventData&) { OnButtonClicked(); }

protected:
    AbstructButton() = default;

    virtual engine::Task<> OnButtonDown();
    virtual engine::Task<> OnButtonUp();
    virtual void OnButtonClicked() {}

    bool IsPushed() const { return _isPushed; }
    void ButtonActive(bool active) { _isPushed = !active; }

    // Set by each button before its first frame; empty fires nothing.
    std::function<void()> OnClickCallback;

private:
    engine::Task<> PressRoutine();
    engine::Task<> ReleaseRoutine();

    static constexpr float PushAnimationDuration = 0.22f;

    bool _isPushed = false;
    engine::Ref<engine::CanvasGroup> _canvasGroup;
};
