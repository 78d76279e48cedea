#pragma once
// The title's settings button: opens the settings page and fades its panel in.
#include "engine/ui/canvas.hpp"
#include "game/flow/screens/AbstructButton.hpp"

class SettingButton : public AbstructButton {
public:
    static constexpr float FadeinInterval = 0.16f;
    static constexpr float FadeinValue = 1.0f;

    void on_start() override;

    // Set with the scene.
    engine::Ref<engine::Canvas> settingView;
    engine::Ref<engine::CanvasGroup> settingPanelGroup;
};
