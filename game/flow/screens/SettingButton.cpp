#include "game/flow/screens/SettingButton.hpp"

#include "engine/tween/tween.hpp"

void SettingButton::on_start() {
    OnClickCallback = [this] {
        if (engine::Canvas* view = settingView.get()) view->set_enabled(true);
        // From 0 every time, also when the page is already open.
        if (engine::CanvasGroup* panel = settingPanelGroup.get())
            engine::tweens::alpha(*panel, 0.0f, FadeinValue, FadeinInterval);
    };
}
