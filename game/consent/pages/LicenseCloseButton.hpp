#pragma once
// Closes the software-licence notices.
#include "engine/scene/object.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/consent/pages/AbstructButton.hpp"

namespace TemplateUIViews::Scripts::Setting {

class LicenseCloseButton : public Common::AbstructButton {
public:
    static constexpr float CloseLicenseInterval = 0.08f;

    // Set with the scene.
    engine::Ref<engine::RectTransform> licensePanel;

    void on_start() override;
};

}  // namespace TemplateUIViews::Scripts::Setting
