/*
 * Checks UI layout, pointer events, group alpha, link lookup and label layout against numbers
 * worked out by hand. Most tests build boxes on the fixture's canvas, then either read their
 * rectangles directly or feed pointer samples through press and release, which run a frame so that
 * the event system sees them. Screen y grows upwards and the canvas centre is at (225, 400) on the
 * default screen. Layout and raycasts are queried right after a change, without a frame in
 * between, so they have to reflect the current fields.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/app/screen.hpp"
#include "engine/testing/harness.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_events.hpp"
#include "engine/text/utf8.hpp"
#include "engine/ui/graphic.hpp"
#include "tests/engine/ui/ui_fixture.hpp"

using namespace engine;

namespace {

// Writes each pointer event as "id.event" into a log owned by the test, so one vector shows both
// the receiver and the order. The handlers use out unchecked: set it before the first pointer
// event.
struct Recorder : Component, PointerDownHandler, PointerUpHandler, PointerClickHandler {
    std::vector<std::string>* out = nullptr;
    std::string id;
    void on_pointer_down(const PointerEventData&) override { out->push_back(id + ".down"); }
    void on_pointer_up(const PointerEventData&) override { out->push_back(id + ".up"); }
    void on_pointer_click(const PointerEventData&) override { out->push_back(id + ".click"); }
};

using ui_test::UiFixture;

}  // namespace

TEST_F(UiFixture, CanvasScalesTheDesignSizeToTheScreen) {
    EXPECT_FLOAT_EQ(canvas->scale_factor(), 0.5f);
    EXPECT_FLOAT_EQ(canvas->size().x, 900);
    auto& b = box("b", {0, 0}, {200, 100});
    // At scale 0.5 the 200 x 100 box covers 100 x 50 pixels around (225, 400), which puts its
    // lower left corner at (175, 375).
    const Rect r = b.get_component<RectTransform>()->screen_rect();
    EXPECT_FLOAT_EQ(r.x, 225 - 50);
    EXPECT_FLOAT_EQ(r.y, 400 - 25);
    EXPECT_FLOAT_EQ(r.width, 100);
}

TEST_F(UiFixture, AnchorsStretchAndLocalScaleActsAboutThePivot) {
    auto& panel = box("panel", {0, 0}, {0, 0});
    auto& prt = *panel.get_component<RectTransform>();
    // With a size of zero the rectangle is exactly the span between the anchors: it starts at 0.04
    // * 1600 = 64 and is 0.92 * 1600 = 1472 high.
    prt.anchor_min = {0, 0.04f};
    prt.anchor_max = {1, 0.96f};
    const Rect r = prt.canvas_rect();
    EXPECT_NEAR(r.y, 64, 1e-3f);
    EXPECT_NEAR(r.height, 1600 * 0.92f, 1e-2f);
    auto& child = box("child", {0, 0}, {100, 100}, &panel.transform());
    child.transform().set_local_scale({0.5f, 0.5f, 1});
    const Rect c = child.get_component<RectTransform>()->canvas_rect();
    EXPECT_NEAR(c.width, 50, 1e-3f);
    EXPECT_NEAR(c.x + c.width / 2, 450, 1e-3f);
}

// Windows of other shapes than the design's: the whole design canvas shows, centred, and
// points map both ways through the same letterbox.
TEST_F(UiFixture, AFitInsideCanvasKeepsTheWholeDesignInsideAnyWindow) {
    canvas->scale_mode = CanvasScaleMode::FitInside;
    struct Case {
        int w, h;
        float scale, x0, y0;
    };
    // The scale is the smaller of the two ratios, and the spare length is split evenly. For 300 x
    // 800 that is min(300/900, 800/1600) = 1/3; the canvas is then 533.3 pixels high, leaving
    // 133.3 below and above. For 1600 x 900 the height decides, 0.5625, and the margins are at the
    // sides.
    for (const Case c : {Case{300, 800, 1.0f / 3, 0, (800 - 1600.0f / 3) / 2}, Case{450, 800, 0.5f, 0, 0},
                         Case{1600, 900, 900.0f / 1600, (1600 - 900 * 900.0f / 1600) / 2, 0}}) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        engine::screen().set_size(c.w, c.h);
        EXPECT_FLOAT_EQ(canvas->scale_factor(), c.scale);
        EXPECT_EQ(canvas->size(), (Vector2{900, 1600}));
        auto& corner = box("corner", {0, 0}, {100, 100});
        auto& rt = *corner.get_component<RectTransform>();
        // Anchors and pivot in the same corner put the box's top right exactly on the canvas's, so
        // its maxima give the letterbox's far edge.
        rt.anchor_min = rt.anchor_max = rt.pivot = {1, 1};
        const Rect r = rt.screen_rect();
        EXPECT_NEAR(r.x_max(), c.x0 + 900 * c.scale, 1e-3f);
        EXPECT_NEAR(r.y_max(), c.y0 + 1600 * c.scale, 1e-3f);
        EXPECT_NEAR(r.width, 100 * c.scale, 1e-3f);
        // The newest box is the topmost where they overlap.
        EXPECT_EQ(UiEventSystem::get().raycast(r.center()),
                  corner.get_component<Image>());
    }
}

// A panel closed at scale 0 before its contents are built under it, as a page is laid out.
TEST_F(UiFixture, ElementsBuiltUnderAPanelClosedAtScaleZeroShowWhenItOpens) {
    auto& panel = box("panel", {0, 0}, {800, 1200});
    panel.transform().set_local_scale({0, 0, 0});
    auto& title = box("title", {0, 500}, {600, 100}, &panel.transform());
    auto& deep = box("deep", {0, 0}, {200, 200}, &title.transform());
    EXPECT_FLOAT_EQ(title.get_component<RectTransform>()->screen_rect().width, 0) << "closed";
    panel.transform().set_local_scale({1, 1, 1});
    const Rect t = title.get_component<RectTransform>()->screen_rect();
    EXPECT_FLOAT_EQ(t.width, 300);
    EXPECT_FLOAT_EQ(t.height, 50);
    EXPECT_FLOAT_EQ(t.y + t.height / 2, 400 + 250);
    EXPECT_FLOAT_EQ(deep.get_component<RectTransform>()->screen_rect().width, 100);
    // Being parented under a zero scale must leave the child's own scale alone; a local scale
    // worked back from the parent's world scale would divide by zero.
    EXPECT_EQ(title.transform().local_scale(), Vector3::one());
}

TEST_F(UiFixture, ClickNeedsPressAndReleaseOverTheSameElementAndComesAfterTheUp) {
    std::vector<std::string> log;
    auto& a = box("a", {0, 0}, {200, 200});
    auto& ra = a.add_component<Recorder>();
    ra.out = &log;
    ra.id = "a";
    press({225, 400});
    release({225, 400});
    EXPECT_EQ(log, (std::vector<std::string>{"a.down", "a.up", "a.click"}));
    log.clear();
    press({225, 400});
    // The release goes to the element that took the press, not to whatever lies under the pointer,
    // so a pressed element can count on its up.
    release({10, 10});  // slid off: the up still reaches the pressed element, no click
    EXPECT_EQ(log, (std::vector<std::string>{"a.down", "a.up"}));
}

TEST_F(UiFixture, RaycastPicksTheTopmostAndSkipsWhatCannotBeHit) {
    auto& below = box("below", {0, 0}, {200, 200});
    auto& above = box("above", {0, 0}, {200, 200});
    auto* ui = &UiEventSystem::get();
    EXPECT_EQ(&ui->raycast({225, 400})->object(), &above);
    above.get_component<Image>()->raycast_target = false;
    EXPECT_EQ(&ui->raycast({225, 400})->object(), &below);
    // Each obstacle is undone before the next is tried, so that a changed hit has a single cause:
    // here the group's flag, further down the disabled canvas.
    above.get_component<Image>()->raycast_target = true;
    above.add_component<CanvasGroup>().blocks_raycasts = false;
    EXPECT_EQ(&ui->raycast({225, 400})->object(), &below);
    below.get_component<Image>()->set_enabled(false);
    EXPECT_EQ(ui->raycast({225, 400}), nullptr);
    below.get_component<Image>()->set_enabled(true);
    canvas->set_enabled(false);
    EXPECT_EQ(ui->raycast({225, 400}), nullptr);
}

TEST_F(UiFixture, PointerOverUiFollowsThePrimaryPointer) {
    box("b", {0, 0}, {100, 100});
    // No frame runs after the position changes, so the query has to read the pointer source
    // itself. The box covers x 200..250 and y 375..425 on the screen.
    pointer.position = {225, 400};
    EXPECT_TRUE(UiEventSystem::get().is_pointer_over_ui());
    pointer.position = {5, 5};
    EXPECT_FALSE(UiEventSystem::get().is_pointer_over_ui());
}

TEST_F(UiFixture, ButtonClicksOnlyWhileInteractable) {
    auto& b = box("b", {0, 0}, {100, 100});
    auto& button = b.add_component<Button>();
    int clicks = 0;
    button.on_click.add_listener([&] { ++clicks; });
    press({225, 400});
    release({225, 400});
    EXPECT_EQ(clicks, 1);
    auto& group = b.add_component<CanvasGroup>();
    group.interactable = false;
    // The same press and release that clicked before now leave the count at 1; the group sits on
    // the button's own object.
    press({225, 400});
    release({225, 400});
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiFixture, CanvasGroupAlphaMultipliesDownTheTree) {
    auto& outer = box("outer", {0, 0}, {100, 100});
    outer.add_component<CanvasGroup>().alpha = 0.5f;
    auto& inner = box("inner", {0, 0}, {10, 10}, &outer.transform());
    inner.add_component<CanvasGroup>().alpha = 0.5f;
    // The image's own alpha and both groups multiply: 0.8 * 0.5 * 0.5 = 0.2.
    inner.get_component<Image>()->color.a = 0.8f;
    EXPECT_FLOAT_EQ(inner.get_component<Image>()->effective_alpha(), 0.2f);
}

TEST_F(UiFixture, RichTextFindsTheLinkUnderAScreenPoint) {
    // Fixed-advance metrics: every glyph is half the font size wide.
    auto& o = h.object("text", &canvas_obj->transform());
    auto& rt = o.add_component<RectTransform>();
    rt.anchor_min = rt.anchor_max = {0, 1};
    rt.pivot = {0, 1};
    rt.anchored_position = {0, 0};
    rt.size_delta = {400, 200};
    auto& text = o.add_component<RichText>();
    text.font_size = 40;
    text.text = "ab<link=\"https://x.example/\">cd</link>";
    // Glyph boxes are 20 units wide and 40 high from the top-left corner; the canvas is at
    // half scale, so "c" spans screen x 20..30 and y 800..780.
    EXPECT_EQ(text.link_at_screen({25, 790}), 0);
    EXPECT_EQ(text.link_id(0), "https://x.example/");
    // The result is a link's index, or -1 for no link: x 5 falls on "a", before the link starts,
    // and y 700 lies well below the single line of text.
    EXPECT_EQ(text.link_at_screen({5, 790}), -1);
    EXPECT_EQ(text.link_at_screen({25, 700}), -1);
    EXPECT_FLOAT_EQ(text.preferred_height(), 40);
}

// A label keeps its layout between frames; every field that shapes the text lays it out anew.
TEST(LabelLayout, IsKeptUntilTheTextSizeWidthOrStyleChanges) {
    Label label;
    label.text = "one two three four";
    label.font_size = 20;
    // Lays the label's current fields out from scratch, as the reference for the kept layout. A
    // new Label field that shapes the text has to be copied here as well.
    auto fresh = [&](float width) {
        ParsedText parsed;
        TextStyle style;
        style.bold = label.bold;
        parsed.runs.push_back({utf8_decode(label.text), style});
        TextLayoutSettings s;
        s.font_size = label.font_size;
        s.max_width = width;
        s.word_wrap = label.word_wrap;
        s.alignment = label.alignment;
        return layout_text(parsed, UiFonts::metrics(), s);
    };
    // Compares what the changes below can alter: overall size, glyph count, and each glyph's x,
    // line and boldness. The count is checked first, so the loop can index both lists.
    auto same = [](const TextLayout& a, const TextLayout& b) {
        if (a.width() != b.width() || a.height() != b.height() || a.glyphs().size() != b.glyphs().size()) return false;
        for (std::size_t i = 0; i < a.glyphs().size(); ++i)
            if (a.glyphs()[i].box.x != b.glyphs()[i].box.x || a.glyphs()[i].line != b.glyphs()[i].line ||
                a.glyphs()[i].style.bold != b.glyphs()[i].style.bold)
                return false;
        return true;
    };
    float width = 120;
    const TextLayout* first = &label.layout(width);
    EXPECT_TRUE(same(*first, fresh(width)));
    EXPECT_EQ(&label.layout(width), first);
    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    // The changes add up, and their order makes each one visible. With glyphs half the font size
    // wide, "one two" at size 31 takes 7 * 15.5 = 108.5: one line at width 120, two at width 60.
    // Those two lines leave room for right alignment to shift them, and turning the wrap off joins
    // them again.
    const Change changes[] = {
        {"text", [&] { label.text = "one two"; }},
        {"size", [&] { label.font_size = 31; }},
        {"width", [&] { width = 60; }},
        {"bold", [&] { label.bold = true; }},
        {"alignment", [&] { label.alignment = TextAlignment::Right; }},
        {"wrap", [&] { label.word_wrap = false; }},
    };
    for (const Change& c : changes) {
        // Taken as a copy, since a reference to the label's kept layout could show the new
        // contents after the next call.
        const TextLayout before = label.layout(width);
        c.apply();
        const TextLayout& after = label.layout(width);
        EXPECT_TRUE(same(after, fresh(width))) << c.what;
        EXPECT_FALSE(same(after, before)) << c.what << " changed nothing that shows";
    }
}
