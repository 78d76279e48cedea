/*
 * Installs a click action that shrinks the licence panel to zero scale without disabling it; with
 * no panel the action does nothing.
 */
#include "game/consent/pages/LicenseCloseButton.hpp"

#include "engine/scene/transform.hpp"
#include "engine/tween/tween.hpp"

namespace TemplateUIViews::Scripts::Setting {

void LicenseCloseButton::on_start() {
    onClickCallback = [this] {
        if (engine::RectTransform* panel = licensePanel.get())
            engine::tweens::scale(panel->transform(), engine::Vector3{0, 0, 0}, CloseLicenseInterval)
                .set_ease(engine::Ease::OutQuad);
    };
}

}  // namespace TemplateUIViews::Scripts::Setting
