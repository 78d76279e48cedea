#pragma once
// A 900 x 1600 design canvas on a 450 x 800 screen (one design unit is half a pixel), with a
// pointer the test moves by hand.
#include <gtest/gtest.h>

#include <string>

#include "engine/app/screen.hpp"
#include "engine/testing/harness.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_events.hpp"

namespace ui_test {

class UiFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::screen().set_size(450, 800);
        canvas_obj = &h.object("Canvas");
        canvas = &canvas_obj->add_component<engine::Canvas>();
        canvas_obj->add_component<engine::RectTransform>();
        engine::UiEventSystem::get().set_pointer_source([this] { return pointer; });
    }

    // A box of `size` design units centred at `pos` (design units from the parent's centre).
    engine::SceneObject& box(const std::string& name, engine::Vector2 pos, engine::Vector2 size,
                             engine::Transform* parent = nullptr, bool with_image = true) {
        auto& o = h.object(name, parent ? parent : &canvas_obj->transform());
        auto& rt = o.add_component<engine::RectTransform>();
        rt.anchored_position = pos;
        rt.size_delta = size;
        if (with_image) o.add_component<engine::Image>();
        return o;
    }
    void press(engine::Vector2 px) {
        pointer = {true, true, false, px};
        h.frame();
        pointer = {false, true, false, px};
    }
    void move(engine::Vector2 px) {
        pointer = {false, true, false, px};
        h.frame();
    }
    void release(engine::Vector2 px) {
        pointer = {false, false, true, px};
        h.frame();
        pointer = {false, false, false, px};
    }

    engine::testkit::Harness h;
    engine::SceneObject* canvas_obj = nullptr;
    engine::Canvas* canvas = nullptr;
    engine::PointerSample pointer;
};

}  // namespace ui_test
