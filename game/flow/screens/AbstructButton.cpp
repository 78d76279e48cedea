/*
 * Runs a button's action on press, not on release. Pointer down launches PressRoutine, which waits
 * for the shrink tween and then calls OnClickCallback; pointer up launches ReleaseRoutine, which
 * grows the button back. _isPushed links the two: it refuses a second press until the release has
 * finished.
 */
#include "game/flow/screens/AbstructButton.hpp"

#include "engine/scene/scene_object.hpp"
#include "engine/tween/tween.hpp"

void AbstructButton::on_create() {
    engine::CanvasGroup* group = object().get_component<engine::CanvasGroup>();
    if (!group) group = &object().add_component<engine::CanvasGroup>();
    _canvasGroup = group;
}

// A button disabled while pushed could otherwise keep the flag and ignore its next press.
void AbstructButton::on_enable() { _isPushed = false; }

void AbstructButton::on_pointer_down(const engine::PointerEventData&) { engine::launch(PressRoutine(), this); }

void AbstructButton::on_pointer_up(const engine::PointerEventData&) { engine::launch(ReleaseRoutine(), this); }

engine::Task<> AbstructButton::PressRoutine() {
    if (_isPushed) co_return;
    const engine::Ref<AbstructButton> self(this);
    co_await OnButtonDown();
    // The tweens end (and resume us) also when the button is destroyed meanwhile.
    if (!self) co_return;
    if (OnClickCallback) OnClickCallback();
}

engine::Task<> AbstructButton::ReleaseRoutine() {
    if (!_isPushed) co_return;
    co_await OnButtonUp();
}

engine::Task<> AbstructButton::OnButtonDown() {
    const engine::Ref<AbstructButton> self(this);
    // Set before the first wait, so another press during the shrink returns at once.
    _isPushed = true;
    // Absolute target: 0.9 of the unit scale, whatever scale the scene gave.
    co_await engine::tweens::scale(transform(), engine::Vector3{0.9f, 0.9f, 0.9f}, PushAnimationDuration)
        .set_ease(engine::Ease::OutElastic);
    if (!self) co_return;
    // The fade starts after the shrink and is not awaited, so the callback does not wait for it.
    if (engine::CanvasGroup* group = _canvasGroup.get())
        engine::tweens::alpha(*group, 0.8f, PushAnimationDuration).set_ease(engine::Ease::InCubic);
}

engine::Task<> AbstructButton::OnButtonUp() {
    const engine::Ref<AbstructButton> self(this);
    co_await engine::tweens::scale(transform(), engine::Vector3{1, 1, 1}, PushAnimationDuration)
        .set_ease(engine::Ease::OutElastic);
    if (!self) co_return;
    if (engine::CanvasGroup* group = _canvasGroup.get())
        engine::tweens::alpha(*group, 1.0f, PushAnimationDuration).set_ease(engine::Ease::InCubic);
    // Cleared only once the scale is back at 1; a press during the growth is dropped.
    _isPushed = false;
}
