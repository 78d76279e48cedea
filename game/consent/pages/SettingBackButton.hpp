#pragma once
// Fades the settings page out and leaves it closed with its alpha back at 1, ready for the
// next opening.
#include "engine/scene/object.hpp"
#include "engine/ui/canvas.hpp"
#include "game/consent/pages/AbstructButton.hpp"

namespace TemplateUIViews::Scripts::Setting {

class SettingBackButton : public Common::AbstructButton {
public:
    static constexpr float FadeoutInterval = 0.16f;
    static constexpr float FadeoutValue = 0.0f;

    // Set with the scene.
    engine::Ref<engine::Canvas> settingView;
    engine::Ref<engine::CanvasGroup> settingGroup;

    void on_start() override;
};

}  // namespace TemplateUIViews::Scripts::Setting
