#pragma once
// The scroll position of a scrolling panel: 1 at the top, 0 at the bottom. The licence panel's
// text reads it to choose which lines to show.
#include "engine/scene/component.hpp"

namespace TemplateUIViews::Scripts::Common {

class Scrollbar : public engine::Component {
public:
    float value = 1.0f;
    void SetValue(float v) { value = v < 0 ? 0 : (v > 1 ? 1 : v); }
};

}  // namespace TemplateUIViews::Scripts::Common
