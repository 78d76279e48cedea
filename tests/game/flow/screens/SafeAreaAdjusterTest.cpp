/*
 * Checks that SafeAreaAdjuster turns the screen's safe area into anchors when it is added to an
 * object, and that it does so once. Screen size and safe area therefore have to be set before the
 * component is added.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/app/screen.hpp"
#include "engine/core/log.hpp"
#include "engine/testing/harness.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/flow/screens/SafeAreaAdjuster.hpp"

namespace {

// `safe` is x, y, width, height in pixels; `min` and `max` are the expected anchors as fractions
// of the screen.
struct SafeAreaCase {
    const char* what;
    int width, height;
    engine::Rect safe;
    engine::Vector2 min, max;
};

// For the notched phone the lower anchor is 96 / 2400 = 0.04 and the upper one (96 + 2208) / 2400
// = 0.96.
TEST(SafeAreaAdjusterFit, TheAnchorsAreTheSafeAreaOverTheScreenOnceAtCreation) {
    const std::vector<SafeAreaCase> cases = {
        {"portrait phone with a notch and a home bar", 1080, 2400, {0, 96, 1080, 2208}, {0, 0.04f}, {1, 0.96f}},
        {"no cut-out: the whole screen", 900, 1600, {0, 0, 900, 1600}, {0, 0}, {1, 1}},
        {"landscape with a side cut-out", 2400, 1080, {132, 0, 2136, 1080}, {0.055f, 0}, {0.945f, 1}},
        {"top cut-out only", 1170, 2532, {0, 0, 1170, 2406}, {0, 0}, {1, 2406.0f / 2532.0f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        engine::testkit::Harness h;
        engine::screen().set_size(c.width, c.height);
        engine::screen().set_safe_area(c.safe);
        auto& panel = h.object("SafePanel");
        auto& rect = panel.add_component<engine::RectTransform>();
        rect.anchored_position = {3, -4};
        rect.size_delta = {-10, -20};
        rect.pivot = {0.25f, 0.75f};
        // The rectangle must already be there, as the anchors are read straight after this call
        // with no frame run.
        panel.add_component<SafeAreaAdjuster>();
        EXPECT_FLOAT_EQ(rect.anchor_min.x, c.min.x);
        EXPECT_FLOAT_EQ(rect.anchor_min.y, c.min.y);
        EXPECT_FLOAT_EQ(rect.anchor_max.x, c.max.x);
        EXPECT_FLOAT_EQ(rect.anchor_max.y, c.max.y);
        // Offsets and pivot stay as the scene set them.
        EXPECT_EQ(rect.anchored_position, (engine::Vector2{3, -4}));
        EXPECT_EQ(rect.size_delta, (engine::Vector2{-10, -20}));
        EXPECT_EQ(rect.pivot, (engine::Vector2{0.25f, 0.75f}));
        // Not recomputed when the safe area changes later.
        engine::screen().set_safe_area({0, 0, static_cast<float>(c.width), static_cast<float>(c.height) / 2});
        // A recompute in these frames would give 0.5, which no case expects.
        h.frames(2);
        EXPECT_FLOAT_EQ(rect.anchor_max.y, c.max.y);
    }
}

TEST(SafeAreaAdjusterFit, AnObjectWithoutARectangleIsReportedAndLeftAlone) {
    // Capturing starts before the component is added, since the warning comes during that call.
    engine::LogCapture log;
    engine::testkit::Harness h;
    h.object("Plain").add_component<SafeAreaAdjuster>();
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "SafeAreaAdjuster"));
}

}  // namespace
