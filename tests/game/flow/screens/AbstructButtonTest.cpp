#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/app/screen.hpp"
#include "engine/input/input.hpp"
#include "engine/testing/scripted_input.hpp"
#include "engine/testing/harness.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_events.hpp"
#include "game/flow/screens/AbstructButton.hpp"

namespace {

// 0.02 s steps: each 0.22 s tween takes exactly 11 of them.
constexpr float kDt = 0.02f;
constexpr int kTweenFrames = 11;

// Counts its action's firings, with the frame of each.
class CountingButton : public AbstructButton {
public:
    bool withAction = true;
    std::vector<std::uint64_t> fired;
    void on_start() override {
        if (withAction) OnClickCallback = [this] { fired.push_back(engine::time().frame_count()); };
    }
};

// A 900x1600 screen with one 200x200 button in its middle, pressed through the real
// UI event system.
struct Rig {
    void Build(bool withAction = true, float sceneScale = 1) {
        engine::screen().set_size(900, 1600);
        input = &engine::input().use_source<engine::ScriptedInput>();
        engine::UiEventSystem::get();
        auto& scene = h.scene();
        scene.begin_load();
        auto& root = h.object("Canvas");
        root.add_component<engine::RectTransform>();
        root.add_component<engine::Canvas>();
        auto& o = h.object("Button", &root.transform());
        o.add_component_with<engine::RectTransform>([](engine::RectTransform& rt) { rt.size_delta = {200, 200}; });
        o.add_component<engine::Image>();
        o.transform().set_local_scale({sceneScale, sceneScale, sceneScale});
        // No canvas group in the scene: the button brings its own.
        button = &o.add_component_with<CountingButton>([&](CountingButton& b) { b.withAction = withAction; });
        scene.end_load();
        h.frame();
        group = o.get_component<engine::CanvasGroup>();
        ASSERT_NE(group, nullptr);
    }

    // Pointer down on the button in the next frame (that frame is stepped).
    void Down(engine::Vector2 p = {450, 800}) {
        input->set_mouse_position(p);
        input->press();
        h.frame();
    }
    void Up() {
        input->release();
        h.frame();
    }
    std::uint64_t Frame() { return h.time().frame_count(); }
    float Scale() const { return button->transform().local_scale().x; }

    engine::testkit::Harness h{kDt};
    engine::ScriptedInput* input = nullptr;
    CountingButton* button = nullptr;
    engine::CanvasGroup* group = nullptr;
};

class ButtonBase : public ::testing::Test, protected Rig {};

TEST_F(ButtonBase, AHeldPressShrinksThenFiresAndDimsAndTheReleaseSpringsBackThenBrightens) {
    Build();
    Down();
    const std::uint64_t pressed = Frame();
    h.frames(kTweenFrames - 2);
    EXPECT_TRUE(button->fired.empty()) << "not before the shrink ends";
    EXPECT_NE(Scale(), 0.9f);
    h.frame();
    // Fired in the frame the shrink ends, before any dimming.
    ASSERT_EQ(button->fired, (std::vector<std::uint64_t>{pressed + kTweenFrames - 1}));
    EXPECT_FLOAT_EQ(Scale(), 0.9f);
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
    h.frames(kTweenFrames + 20);  // held on
    EXPECT_FLOAT_EQ(Scale(), 0.9f);
    EXPECT_FLOAT_EQ(group->alpha, 0.8f);

    Up();
    h.frames(kTweenFrames - 1);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    EXPECT_FLOAT_EQ(group->alpha, 0.8f) << "the alpha follows the scale";
    h.frames(kTweenFrames);
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
    EXPECT_EQ(button->fired.size(), 1u);
}

TEST(ButtonBaseScripts, EveryAcceptedPressFiresOnceAfterTheShrink) {
    struct Case {
        const char* what;
        int heldFrames;         // frames between down and up
        bool slideOff;          // the pointer leaves the button before the release
        int secondDownAfterUp;  // frames after the up until a second down; -1: none
        int expectedFirings;
    };
    const std::vector<Case> cases = {
        {"a quick tap fires once, after the shrink", 3, false, -1, 1},
        {"sliding off before the release still fires", 3, true, -1, 1},
        {"a second down before the scale-back has ended is ignored", kTweenFrames + 2, false, kTweenFrames - 2, 1},
        {"a second down once the scale-back has ended is a new press", kTweenFrames + 2, false, kTweenFrames + 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rig r;
        r.Build();
        r.Down();
        const std::uint64_t pressed = r.Frame();
        for (int i = 0; i < c.heldFrames; ++i) {
            if (c.slideOff && i == 1) r.input->set_mouse_position({20, 20});
            r.h.frame();
        }
        r.Up();
        if (c.secondDownAfterUp >= 0) {
            r.input->set_mouse_position({450, 800});
            r.h.frames(c.secondDownAfterUp - 1);
            r.Down();
            r.Up();
        }
        r.h.frames(4 * kTweenFrames);
        EXPECT_EQ(static_cast<int>(r.button->fired.size()), c.expectedFirings);
        ASSERT_FALSE(r.button->fired.empty());
        EXPECT_EQ(r.button->fired.front(), pressed + kTweenFrames - 1);
        // Overlapping press and release tweens come to rest on the release's values.
        EXPECT_FLOAT_EQ(r.Scale(), 1.0f);
        EXPECT_FLOAT_EQ(r.group->alpha, 1.0f);
    }
}

TEST_F(ButtonBase, ScaleTargetsAreAbsoluteAndAButtonWithoutActionOnlyAnimates) {
    Build(/*withAction=*/false, /*sceneScale=*/2);
    Down();
    h.frames(kTweenFrames);
    EXPECT_FLOAT_EQ(Scale(), 0.9f);
    Up();
    h.frames(3 * kTweenFrames);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    EXPECT_TRUE(button->fired.empty());
}

TEST_F(ButtonBase, ReEnablingReturnsAStuckPressToIdle) {
    Build();
    Down();
    h.frames(kTweenFrames);
    ASSERT_EQ(button->fired.size(), 1u);
    // Disabled while held: no pointer up ever reaches it.
    button->set_enabled(false);
    Up();
    button->set_enabled(true);
    h.frame();
    Down();
    h.frames(kTweenFrames);
    EXPECT_EQ(button->fired.size(), 2u);
}

}  // namespace
