/*
 * Installs a click action that, when online, fades the warning group out and then disables its
 * canvas.
 */
#include "game/consent/pages/NetworkUICloseButton.hpp"

#include "engine/tween/tween.hpp"
#include "game/consent/pages/NetworkManager.hpp"

namespace TemplateUIViews::Scripts::OfflineWarning {

void NetworkUICloseButton::on_start() {
    onClickCallback = [this] {
        (void)NetworkManager::Instance();
        if (!NetworkManager::IsOnline()) return;  // the warning stays while offline
        engine::CanvasGroup* group = networkUiGroup.get();
        if (!group) return;
        // The handler gets its own references and tests them again, since either object may be
        // gone when the fade ends.
        engine::Ref<engine::Canvas> view = networkUiView;
        engine::Ref<engine::CanvasGroup> groupRef = group;
        engine::tweens::alpha(*group, 0.0f, FadeoutInterval)
            .set_ease(engine::Ease::OutQuad)
            .on_complete([view, groupRef] {
                if (engine::Canvas* v = view.get()) v->set_enabled(false);
                // Restored after the canvas is off; otherwise the next warning would open fully
                // transparent.
                if (engine::CanvasGroup* g = groupRef.get()) g->alpha = 1;
            });
    };
}

}  // namespace TemplateUIViews::Scripts::OfflineWarning
