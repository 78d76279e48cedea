#pragma once
// The settings-page template's button base: on press the button shrinks to 0.9 and fades to
// 0.8 together over 0.3 s, on release it comes back; its action runs on click (press and
// release over the button). Concrete buttons only set onClickCallback before their first frame.
#include <functional>

#include "engine/scene/component.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"

namespace TemplateUIViews::Scripts::Common {

class AbstructButton : public engine::Component,
                       public engine::PointerDownHandler,
                       public engine::PointerUpHandler,
                       public engine::PointerClickHandler {
public:
    static constexpr float AnimationDuration = 0.3f;
    static constexpr float PushedScale = 0.9f;
    static constexpr float PushedAlpha = 0.8f;

    void on_pointer_down(const engine::PointerEventData& data) final;
    void on_pointer_up(const engine::PointerEventData& data) final;
    void on_pointer_click(const engine::PointerEventData& data) final { OnPointerClick(data); }

    virtual void OnPointerClick(const engine::PointerEventData& data);

protected:
    AbstructButton() = default;
    void on_create() override;
    void on_enable() override { _isPushed = false; }

    virtual void OnButtonDown();
    virtual void OnButtonUp();
    virtual void OnButtonClicked() {}

    void ButtonActive(bool active) { _isPushed = !active; }
    bool IsPushed() const { return _isPushed; }

    std::function<void()> onClickCallback;
    engine::CanvasGroup* canvasGroup = nullptr;

private:
    bool _isPushed = false;
};

}  // namespace TemplateUIViews::Scripts::Common
