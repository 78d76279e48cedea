#pragma once
// The coloured placeholder strip that reserves the banner's area at the bottom of the screen.
// Its height follows the advertisementAreaHeight setting; at 0 it collapses and loses its caption.
#include <string_view>

#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/object.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"

class AdvertiseBottom : public engine::Component {
public:
    static constexpr engine::Color StripColor{241 / 255.0f, 164 / 255.0f, 4 / 255.0f, 1};  // F1A404
    static constexpr std::string_view Caption = "AD広告領域";

    // Set with the scene: the strip's caption.
    engine::Ref<engine::Label> advertiseText;

    void on_start() override;

private:
    engine::Ref<engine::Image> _image;
    engine::Ref<engine::RectTransform> _rectTransform;
};
