#pragma once
// A long text that one finger scrolls: the label shows only the lines that fit its
// rectangle, chosen from the scrollbar's value (1 at the top, 0 at the bottom), and a drag
// over the element moves the text with the finger. The thumb, when there is one, shows
// where the window lies.
#include <string>
#include <vector>

#include "engine/scene/component.hpp"
#include "engine/scene/object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/consent/pages/Scrollbar.hpp"

namespace TemplateUIViews::Scripts::Common {

class ScrollingText : public engine::Component, public engine::PointerDownHandler, public engine::PointerUpHandler {
public:
    // Set with the scene.
    std::string text;
    engine::Ref<engine::Label> label;
    engine::Ref<Scrollbar> scrollbar;
    engine::Ref<engine::RectTransform> thumb;  // inside the scrollbar's rectangle

    void on_update() override;
    void on_pointer_down(const engine::PointerEventData& data) override;
    void on_pointer_up(const engine::PointerEventData& data) override;

    // The text broken at the label's width, and how many of its lines show at once.
    const std::vector<std::string>& Lines();
    int VisibleLines();

private:
    // The lines past the window, with `visible` lines shown; reads the lines laid out last.
    int HiddenLines(int visible) const;
    float TopLine(int hidden) const;  // index of the first line shown, from the scrollbar
    // Shows the window of the lines laid out last.
    void Show(int visible, int hidden);

    std::vector<std::string> lines_;
    float laid_width_ = -1, laid_size_ = -1, line_height_ = 1;
    std::string shown_;
    bool dragging_ = false;
    float drag_from_y_ = 0, drag_from_line_ = 0;
};

}  // namespace TemplateUIViews::Scripts::Common
