/*
 * Checks the strip at the bottom of the screen that follows the advertisement area height. The
 * small scene holds a strip with an image and a caption; a test changes the shared setting and
 * reads size and caption back at once, without running a frame, since the strip reacts through a
 * subscription. The second test makes sure that this subscription ends with the strip.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/testing/harness.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/ads/AdvertiseBottom.hpp"
#include "game/flow/SettingManager.hpp"

namespace {

struct StripScene {
    StripScene() {
        // The height setting is static and outlives the scene, so it is reset at both ends to keep
        // a value from leaking into the next test.
        SettingManager::ResetToDefaults();
        auto& root = h.object("AdvertiseView");
        root.add_component<engine::Canvas>();
        root.add_component<engine::RectTransform>();
        auto& strip = h.object("AdvertiseBottom", &root.transform());
        rect = &strip.add_component<engine::RectTransform>();
        rect->anchor_min = {0, 0};
        rect->anchor_max = {1, 0};
        rect->size_delta = {123, 45};  // what the scene had; the setting decides
        image = &strip.add_component<engine::Image>();
        text = &h.object("Caption", &strip.transform()).add_component<engine::Label>();
        text->text = "(scene)";
        bottom = &strip.add_component_with<AdvertiseBottom>([&](AdvertiseBottom& b) { b.advertiseText = text; });
        // After this frame the strip is subscribed, which the tests count on when they change the
        // height or count the subscriptions.
        h.frame();
    }
    // The body runs before the members are destroyed, so the strip may still be listening when the
    // settings are reset.
    ~StripScene() { SettingManager::ResetToDefaults(); }

    engine::testkit::Harness h;
    engine::RectTransform* rect = nullptr;
    engine::Image* image = nullptr;
    engine::Label* text = nullptr;
    AdvertiseBottom* bottom = nullptr;
};

TEST(AdvertiseBottom, TheStripIsOrangeAndFollowsTheAreaHeightWithItsCaption) {
    StripScene s;
    // The channels are 241, 164 and 4 out of 255.
    EXPECT_NEAR(s.image->color.r, 0.94509804f, 1e-6f);
    EXPECT_NEAR(s.image->color.g, 0.6431373f, 1e-6f);
    EXPECT_NEAR(s.image->color.b, 0.015686275f, 1e-6f);
    EXPECT_EQ(s.image->color.a, 1.0f);

    struct Step {
        int height;
        float sizeY;
        const char* caption;
    };
    // Goes down to zero and back so that the caption is seen to be cleared and then restored, not
    // just set once.
    const std::vector<Step> steps = {
        {100, 100, "AD広告領域"}, {0, 0, ""}, {100, 100, "AD広告領域"}, {150, 150, "AD広告領域"}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.height);
        SettingManager::advertisementAreaHeight.set_value(step.height);
        // The anchors already span the parent's width, so a zero delta makes the strip exactly as
        // wide as its parent; the 123 from the scene must be gone.
        EXPECT_EQ(s.rect->size_delta.x, 0.0f);
        EXPECT_EQ(s.rect->size_delta.y, step.sizeY);
        EXPECT_EQ(s.text->text, step.caption);
    }
}

TEST(AdvertiseBottom, AGoneStripNoLongerListens) {
    // Taken as a base because the setting may have other subscribers; the test looks at the
    // difference.
    const std::size_t before = SettingManager::advertisementAreaHeight.active_subscriptions();
    {
        StripScene s;
        EXPECT_EQ(SettingManager::advertisementAreaHeight.active_subscriptions(), before + 1);
        // Just the strip is destroyed while the scene lives on, so the lower count comes from the
        // strip and not from the teardown of the harness.
        s.h.scene().destroy(s.bottom->object());
        s.h.frame();
        EXPECT_EQ(SettingManager::advertisementAreaHeight.active_subscriptions(), before);
    }
}

}  // namespace
