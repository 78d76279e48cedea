/*
 * Checks when and how often the component starts the social service: not when added, once in frame
 * 1, and not again in the thirty frames after it.
 */
#include <gtest/gtest.h>

#include "engine/testing/service_doubles.hpp"
#include "engine/testing/harness.hpp"
#include "game/ads/SocialSDK.hpp"

TEST(SocialSDK, StartsTheSocialServiceOnceBeforeItsFirstFrame) {
    engine::ServiceDoubles services;
    engine::testkit::Harness h;
    h.object("SocialSDK").add_component<SocialSDK>();
    EXPECT_EQ(services.social->start_count(), 0);
    h.frame();
    ASSERT_EQ(services.social->start_count(), 1);
    EXPECT_EQ(services.social->starts()[0].frame, 1u);
    h.frames(30);
    EXPECT_EQ(services.social->start_count(), 1);
}
