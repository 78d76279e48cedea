/*
 * Animates a button on press and release and runs its action on click. Down and up start scale and
 * alpha tweens, while a click calls OnButtonClicked and then onClickCallback if one is set.
 * _isPushed holds back only the two animations, so a click still acts while it is set.
 */
#include "game/consent/pages/AbstructButton.hpp"

#include "engine/scene/scene_object.hpp"
#include "engine/tween/tween.hpp"

namespace TemplateUIViews::Scripts::Common {

void AbstructButton::on_create() {
    canvasGroup = object().get_component<engine::CanvasGroup>();
    // The button cannot work without its group: add it as a required companion.
    if (!canvasGroup) canvasGroup = &object().add_component<engine::CanvasGroup>();
}

void AbstructButton::on_pointer_down(const engine::PointerEventData&) {
    if (!_isPushed) OnButtonDown();
}

void AbstructButton::on_pointer_up(const engine::PointerEventData&) {
    if (!_isPushed) OnButtonUp();
}

void AbstructButton::OnPointerClick(const engine::PointerEventData&) {
    OnButtonClicked();
    if (onClickCallback) onClickCallback();
}

void AbstructButton::OnButtonDown() {
    // The target is 0.9 of unit scale, not of the current scale, and release ends at exactly 1.
    engine::tweens::scale(transform(), engine::Vector3{1, 1, 1} * PushedScale, AnimationDuration)
        .set_ease(engine::Ease::OutElastic);
    engine::tweens::alpha(*canvasGroup, PushedAlpha, AnimationDuration).set_ease(engine::Ease::InCubic);
}

void AbstructButton::OnButtonUp() {
    engine::tweens::scale(transform(), engine::Vector3{1, 1, 1}, AnimationDuration).set_ease(engine::Ease::OutElastic);
    engine::tweens::alpha(*canvasGroup, 1.0f, AnimationDuration).set_ease(engine::Ease::InCubic);
}

}  // namespace TemplateUIViews::Scripts::Common
