#pragma once
// Closes the offline warning, but only once the device is online again.
#include "engine/scene/object.hpp"
#include "engine/ui/canvas.hpp"
#include "game/consent/pages/AbstructButton.hpp"

namespace TemplateUIViews::Scripts::OfflineWarning {

class NetworkUICloseButton : public Common::AbstructButton {
public:
    static constexpr float FadeoutInterval = 0.12f;

    // Set with the scene.
    engine::Ref<engine::Canvas> networkUiView;
    engine::Ref<engine::CanvasGroup> networkUiGroup;

    void on_start() override;
};

}  // namespace TemplateUIViews::Scripts::OfflineWarning
