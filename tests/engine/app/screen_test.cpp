/*
 * Checks the size and safe area kept by the screen object, which belongs to the current engine and
 * so starts afresh with each harness.
 */
#include <gtest/gtest.h>

#include "engine/app/screen.hpp"
#include "engine/testing/harness.hpp"

using namespace engine;

TEST(Screen, StartsAtTheDesignSizeWithTheWholeScreenSafe) {
    testkit::Harness h;
    EXPECT_EQ(screen().width(), 900);
    EXPECT_EQ(screen().height(), 1600);
    EXPECT_EQ(screen().safe_area(), (Rect{0, 0, 900, 1600}));
    EXPECT_EQ(screen().dpi(), 0);
}

TEST(Screen, ANewSizeResetsTheSafeAreaToTheWholeScreen) {
    testkit::Harness h;
    screen().set_safe_area({0, 96, 900, 1400});
    // Setting a size discards the earlier safe area, so a caller has to set the size first and the
    // safe area after it.
    screen().set_size(1080, 2400);
    EXPECT_EQ(screen().safe_area(), (Rect{0, 0, 1080, 2400}));
    screen().set_safe_area({0, 96, 1080, 2208});
    EXPECT_EQ(screen().safe_area(), (Rect{0, 96, 1080, 2208}));
}

TEST(Screen, SafeAreaIsClippedToTheScreen) {
    testkit::Harness h;
    screen().set_size(1000, 2000);
    struct Case {
        Rect given, kept;
    };
    // Clipping keeps the overlap with the 1000 by 2000 screen. At (900, 1900) a 300 by 300 area
    // shrinks to 100 by 100; a negative width becomes 0; a corner at x = 2000 is pulled back to
    // 1000 and has no width left.
    const Case cases[] = {
        {{-10, -20, 1100, 2100}, {0, 0, 1000, 2000}},
        {{900, 1900, 300, 300}, {900, 1900, 100, 100}},
        {{100, 100, -50, 10}, {100, 100, 0, 10}},
        {{2000, 0, 10, 10}, {1000, 0, 0, 10}},
    };
    for (const Case& c : cases) {
        screen().set_safe_area(c.given);
        EXPECT_EQ(screen().safe_area(), c.kept) << c.given.x << "," << c.given.y;
    }
}

TEST(Screen, AnEmptyWindowCountsAsOnePixelSoNothingDividesByZero) {
    testkit::Harness h;
    screen().set_size(0, -5);
    EXPECT_EQ(screen().width(), 1);
    EXPECT_EQ(screen().height(), 1);
}

TEST(Screen, EachEngineHasItsOwnScreen) {
    {
        // The inner scope ends this engine before the next one starts, so a size of 640 that
        // leaked across would show.
        testkit::Harness h;
        screen().set_size(640, 480);
    }
    testkit::Harness h;
    EXPECT_EQ(screen().width(), 900);
}
