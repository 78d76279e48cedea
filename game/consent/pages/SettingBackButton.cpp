/*
 * Installs a click action that fades the settings group to 0 over 0.16 s and then disables its
 * canvas.
 */
#include "game/consent/pages/SettingBackButton.hpp"

#include "engine/tween/tween.hpp"

namespace TemplateUIViews::Scripts::Setting {

void SettingBackButton::on_start() {
    onClickCallback = [this] {
        engine::CanvasGroup* group = settingGroup.get();
        if (!group) return;
        engine::Ref<engine::Canvas> view = settingView;
        engine::Ref<engine::CanvasGroup> groupRef = group;
        engine::tweens::alpha(*group, FadeoutValue, FadeoutInterval)
            .set_ease(engine::Ease::OutQuad)
            .on_complete([view, groupRef] {
                if (engine::Canvas* v = view.get()) v->set_enabled(false);
                // Alpha returns to 1 only after the canvas is disabled, so the page does not flash
                // back at the end.
                if (engine::CanvasGroup* g = groupRef.get()) g->alpha = 1;
            });
    };
}

}  // namespace TemplateUIViews::Scripts::Setting
