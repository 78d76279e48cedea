// Sliders, scroll views with their clipping mask, and cloned UI objects, driven by the
// pointer through the UI events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/screen.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/testing/harness.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_view.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/ui_events.hpp"
#include "tests/engine/ui/ui_fixture.hpp"

using namespace engine;

namespace {

class WidgetFixture : public ui_test::UiFixture {
protected:
    // A track 400 design units wide (screen x 125..325) at the centre, values 2..35.
    Slider& slider(bool whole) {
        auto& track = box("Track", {0, 0}, {400, 40});
        auto& handle = box("Handle", {0, 0}, {40, 60}, &track.transform());
        return track.add_component_with<Slider>([&](Slider& s) {
            s.min_value = 2;
            s.max_value = 35;
            s.whole_numbers = whole;
            s.handle_rect = handle.get_component<RectTransform>();
        });
    }
};

}  // namespace

TEST_F(WidgetFixture, ASliderFollowsTheDraggedPointerAndReportsEachChange) {
    Slider& s = slider(true);
    std::vector<float> seen;
    s.on_value_changed.add_listener([&](float v) { seen.push_back(v); });
    press({125, 400});  // the track's left end
    EXPECT_FLOAT_EQ(s.value(), 2);
    move({225, 400});  // the middle: 18.5, rounded
    EXPECT_FLOAT_EQ(s.value(), 19);
    move({900, 400});  // beyond the right end: held at the maximum
    EXPECT_FLOAT_EQ(s.value(), 35);
    release({900, 400});
    move({125, 400});  // no longer dragged
    EXPECT_FLOAT_EQ(s.value(), 35);
    EXPECT_EQ(seen, (std::vector<float>{19, 35}));  // the first press changed nothing
    // The handle sits at the value's place along the track.
    const Rect handle = s.handle_rect->screen_rect();
    EXPECT_FLOAT_EQ(handle.x + handle.width / 2, 325);
}

TEST_F(WidgetFixture, ASliderValueIsClampedAndRoundedOnlyWhenAskedTo) {
    struct Case {
        bool whole;
        float in, out;
    };
    for (const Case c : {Case{true, 3.6f, 4}, Case{false, 3.6f, 3.6f}, Case{true, -5, 2}, Case{false, 99, 35}}) {
        Slider& s = slider(c.whole);
        s.set_value(c.in);
        EXPECT_FLOAT_EQ(s.value(), c.out) << c.in << (c.whole ? " whole" : "");
        h.scene().destroy(s.object());
        h.frame();
    }
}

TEST_F(WidgetFixture, AScrollViewDragsItsContentWithinItsTravelAndAClickOnlyWithoutADrag) {
    // Viewport 400 tall (screen y 300..500); content 1000 tall, its top on the viewport's top.
    auto& view = box("Scroll", {0, 0}, {400, 400});
    view.add_component<RectMask>();
    auto& content = box("Content", {0, 0}, {400, 1000}, &view.transform(), false);
    auto& crt = *content.get_component<RectTransform>();
    crt.anchor_min = crt.anchor_max = {0.5f, 1};
    crt.pivot = {0.5f, 1};
    auto& entry = box("Entry", {0, -100}, {300, 100}, &content.transform());
    auto& ert = *entry.get_component<RectTransform>();
    ert.anchor_min = ert.anchor_max = {0.5f, 1};
    int clicks = 0;
    entry.add_component<Button>().on_click.add_listener([&] { ++clicks; });
    ScrollView& scroll = view.add_component_with<ScrollView>([&](ScrollView& s) { s.content = &crt; });
    EXPECT_FLOAT_EQ(scroll.max_scroll_offset(), 600);

    // The entry's centre is 100 units below the top: screen y 450.
    press({225, 450});
    release({225, 450});
    EXPECT_EQ(clicks, 1);

    press({225, 450});
    move({225, 500});  // 50 px up: 100 design units
    EXPECT_FLOAT_EQ(scroll.scroll_offset(), 100);
    move({225, 2000});
    EXPECT_FLOAT_EQ(scroll.scroll_offset(), 600);
    move({225, 450});
    release({225, 450});
    EXPECT_EQ(clicks, 1) << "a drag is not a click";
    EXPECT_FLOAT_EQ(scroll.scroll_offset(), 0);

    // Pulled up beyond the viewport, the entry is neither drawn nor hit there.
    scroll.set_scroll_offset(400);
    const DrawList list = build_draw_list(h.scene());
    const QuadCommand* q = list.quad_of(entry.get_component<Image>());
    ASSERT_NE(q, nullptr);
    EXPECT_FLOAT_EQ(q->clip.y_max(), 500);
    EXPECT_FLOAT_EQ(q->clip.y, 300);
    const Rect er = ert.screen_rect();
    ASSERT_GT(er.y, 500) << "the entry lies above the viewport";
    Graphic* hit = UiEventSystem::get().raycast({225, er.y + er.height / 2});
    EXPECT_NE(hit, entry.get_component<Image>());
}

TEST_F(WidgetFixture, ACloneOfAButtonKeepsItsPictureAndTextButNotTheOriginalsListeners) {
    auto& original = box("Template", {0, 0}, {300, 100});
    auto sprite = Sprite::create(std::make_shared<Texture2D>(4, 4), {0, 0, 4, 4}, {0.5f, 0.5f}, 100);
    original.get_component<Image>()->sprite = sprite;
    int original_clicks = 0, clone_clicks = 0;
    Button& b = original.add_component<Button>();
    b.on_click.add_listener([&] { ++original_clicks; });
    auto& caption = box("Label", {0, 0}, {300, 100}, &original.transform(), false);
    caption.add_component<Label>().text = "name 4x3";

    SceneObject& copy = h.scene().instantiate(original, &canvas_obj->transform());
    copy.get_component<RectTransform>()->anchored_position = {0, -300};
    ASSERT_NE(copy.get_component<Button>(), nullptr);
    EXPECT_EQ(copy.get_component<Image>()->sprite, sprite);
    ASSERT_NE(copy.get_component_in_children<Label>(), nullptr);
    EXPECT_EQ(copy.get_component_in_children<Label>()->text, "name 4x3");
    copy.get_component<Button>()->on_click.add_listener([&] { ++clone_clicks; });

    press({225, 250});  // the clone: 300 design units below the centre
    release({225, 250});
    EXPECT_EQ(clone_clicks, 1);
    EXPECT_EQ(original_clicks, 0);
}
