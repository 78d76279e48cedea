/*
 * Installs a click action that grows the licence panel to unit scale and, when the tween
 * completes, sets the scrollbar to 1.
 */
#include "game/consent/pages/LicenceButton.hpp"

#include "engine/scene/transform.hpp"
#include "engine/tween/tween.hpp"

namespace TemplateUIViews::Scripts::Setting {

void LicenceButton::on_start() {
    onClickCallback = [this] {
        engine::RectTransform* panel = licensePanel.get();
        if (!panel) return;
        // Copied so that the completion handler does not reach through this button.
        engine::Ref<Common::Scrollbar> bar = scrollbar;
        engine::tweens::scale(panel->transform(), engine::Vector3{1, 1, 1}, OpenLicenseInterval)
            .set_ease(engine::Ease::Linear)
            .on_complete([bar] {
                if (Common::Scrollbar* b = bar.get()) b->SetValue(1);
            });
    };
}

}  // namespace TemplateUIViews::Scripts::Setting
