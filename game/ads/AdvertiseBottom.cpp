/*
 * Colours the strip's image at start and subscribes to the height setting; each height delivered
 * updates the caption and the rectangle together.
 */
#include "game/ads/AdvertiseBottom.hpp"

#include <string>

#include "engine/scene/scene_object.hpp"
#include "game/flow/SettingManager.hpp"

void AdvertiseBottom::on_start() {
    _image = object().get_component<engine::Image>();
    _rectTransform = object().get_component<engine::RectTransform>();
    if (engine::Image* image = _image.get()) image->color = StripColor;

    const engine::Ref<AdvertiseBottom> self(this);
    SettingManager::advertisementAreaHeight
        .subscribe_distinct([self](const std::int32_t& height) {
            AdvertiseBottom* strip = self.get();
            if (!strip) return;
            if (engine::Label* text = strip->advertiseText.get())
                text->text = height != 0 ? std::string(Caption) : std::string();
            // A width delta of 0 leaves the width to the anchors' span, so only the height follows
            // the setting.
            if (engine::RectTransform* rect = strip->_rectTransform.get())
                rect->size_delta = {0, static_cast<float>(height)};
        })
        .add_to(*this);
}
