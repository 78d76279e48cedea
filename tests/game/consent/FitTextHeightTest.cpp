/*
 * Checks that FitTextHeight sets a rectangle to the size of its text once, at the end of the first
 * frame, and leaves it alone afterwards. A probe reads the size in the late update, which comes
 * before that moment, while the test reads it after the frame. An object without text is left as
 * it was.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/testing/harness.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/consent/FitTextHeight.hpp"

namespace {

struct SizeProbe : engine::Component {
    const engine::RectTransform* rect = nullptr;
    std::vector<engine::Vector2> seen;
    void on_late_update() override { seen.push_back(rect->size_delta); }
};

struct FitCase {
    const char* text;
    engine::Vector2 size;  // the default face: 0.5 em advance, 1 em lines; 36 px text
};

TEST(FitTextHeight, SizesTheRectToTheTextAtTheEndOfTheFirstFrameAndNeverAgain) {
    const std::vector<FitCase> cases = {
        {"abcd", {72, 36}},
        {"ab<br>cdef", {72, 72}},
        {"<b>a</b><color=red>bc</color>", {54, 36}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        engine::testkit::Harness h;
        auto& canvas = h.object("Canvas");
        canvas.add_component<engine::Canvas>();
        canvas.add_component<engine::RectTransform>();
        auto& o = h.object("Text", &canvas.transform());
        auto& rect = o.add_component<engine::RectTransform>();
        rect.size_delta = {300, 100};
        auto& text = o.add_component<engine::RichText>();
        text.font_size = 36;
        text.text = c.text;
        o.add_component<FitTextHeight>();
        auto& probe = h.object("Probe").add_component<SizeProbe>();
        probe.rect = &rect;

        h.frame();
        EXPECT_EQ(probe.seen.at(0), (engine::Vector2{300, 100}));  // not before the frame's end
        EXPECT_EQ(rect.size_delta, c.size);
        // A longer text would change the size if the fitting ran again.
        text.text = "a much longer text than before";
        h.frames(3);
        EXPECT_EQ(rect.size_delta, c.size);
    }
}

TEST(FitTextHeight, AnObjectWithoutTextKeepsItsSize) {
    engine::testkit::Harness h;
    auto& o = h.object("NoText");
    auto& rect = o.add_component<engine::RectTransform>();
    rect.size_delta = {300, 100};
    o.add_component<FitTextHeight>();
    h.frames(2);
    EXPECT_EQ(rect.size_delta, (engine::Vector2{300, 100}));
}

}  // namespace
