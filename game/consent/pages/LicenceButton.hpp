#pragma once
// Opens the software-licence notices and scrolls them back to the top.
#include "engine/scene/object.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/consent/pages/AbstructButton.hpp"
#include "game/consent/pages/Scrollbar.hpp"

namespace TemplateUIViews::Scripts::Setting {

class LicenceButton : public Common::AbstructButton {
public:
    static constexpr float OpenLicenseInterval = 0.12f;

    // Set with the scene.
    engine::Ref<engine::RectTransform> licensePanel;
    engine::Ref<Common::Scrollbar> scrollbar;

    void on_start() override;
};

}  // namespace TemplateUIViews::Scripts::Setting
