/*
 * Checks the engine's vector, quaternion, bounds, smoothing, number text and random helpers
 * against values worked out by hand. Rotations and other computed floats are compared within a
 * tolerance, while text, integers and rounding must match exactly. The random generator is shared
 * static state, so its test seeds it before relying on a sequence.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/core/math.hpp"
#include "engine/core/random.hpp"

using namespace engine;

TEST(Math, ZAngleOfARotationLiesInZeroTo360) {
    struct Case {
        float in, out;
    } cases[] = {{0, 0}, {90, 90}, {-90, 270}, {360, 0}, {450, 90}, {-1, 359}, {179.5f, 179.5f}};
    for (const auto& c : cases) {
        const float z = Quaternion::euler(0, 0, c.in).z_angle();
        // Keeps a result just under 360 from failing against 0: 359.9995 + 540 leaves 179.9995
        // after the modulo, and so a difference of -0.0005.
        const float diff = std::fmod(z - c.out + 540.0f, 360.0f) - 180.0f;  // shortest way round
        EXPECT_NEAR(diff, 0, 1e-3f)
            << c.in;
        EXPECT_GE(z, 0);
        EXPECT_LT(z, 360);
    }
}

TEST(Math, EulerRoundTripsAndComposesInZxyOrder) {
    const Vector3 e{10, 20, 30};
    const Vector3 back = Quaternion::euler(e).euler_angles();
    EXPECT_NEAR(back.x, 10, 1e-3f);
    EXPECT_NEAR(back.y, 20, 1e-3f);
    EXPECT_NEAR(back.z, 30, 1e-3f);
    // z first, then x, then y.
    const Quaternion q = Quaternion::angle_axis(20, {0, 1, 0}) * Quaternion::angle_axis(10, {1, 0, 0}) *
                         Quaternion::angle_axis(30, {0, 0, 1});
    const Quaternion r = Quaternion::euler(e);
    // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1.
    EXPECT_NEAR(std::fabs(Quaternion::dot(q, r)), 1, 1e-5f);
}

TEST(Math, InverseUndoesARotation) {
    const Quaternion q = Quaternion::euler(0, 0, 37);
    const Vector3 v = (q.inverse() * q) * Vector3{1, 2, 3};
    EXPECT_NEAR(v.x, 1, 1e-5f);
    EXPECT_NEAR(v.y, 2, 1e-5f);
    EXPECT_NEAR(v.z, 3, 1e-5f);
    const Vector3 turned = Quaternion::euler(0, 0, 90) * Vector3{1, 0, 0};
    EXPECT_NEAR(turned.x, 0, 1e-5f);
    EXPECT_NEAR(turned.y, 1, 1e-5f);
}

TEST(Math, QuaternionZComponentIsSineOfHalfTheTurn) {
    EXPECT_NEAR(Quaternion::euler(0, 0, 20).z, std::sin(10 * kDeg2Rad), 1e-6f);
}

TEST(Math, PositionEqualityUsesTheSquaredDistanceThreshold) {
    EXPECT_TRUE(Vector3::approximately({1, 1, 1}, {1, 1, 1}));
    // The squared distances 8.1e-11 and 1.21e-10 bracket the threshold from both sides.
    EXPECT_TRUE(Vector3::approximately({0, 0, 0}, {9e-6f, 0, 0}));
    EXPECT_FALSE(Vector3::approximately({0, 0, 0}, {1.1e-5f, 0, 0}));
}

TEST(Math, BoundsEncloseAndTouchingCountsAsOverlap) {
    // The arguments are centre and size, so this spans x -1..1 and the next one x 1..3.
    Bounds a({0, 0, 0}, {2, 2, 0});
    Bounds b({2, 0, 5}, {2, 2, 0});
    EXPECT_TRUE(a.intersects_xy(b));  // edges touch at x = 1
    EXPECT_FALSE(a.intersects(b));    // different depths
    Bounds c({2.01f, 0, 0}, {2, 2, 0});
    EXPECT_FALSE(a.intersects_xy(c));
    // A box of zero size still counts as a point: the origin stays enclosed, giving x 0..3.
    Bounds u({0, 0, 0}, {0, 0, 0});
    u.encapsulate(b);
    EXPECT_NEAR(u.min().x, 0, 1e-6f);
    EXPECT_NEAR(u.max().x, 3, 1e-6f);
    EXPECT_NEAR(u.max().z, 5, 1e-6f);
}

TEST(Math, SmoothDampApproachesWithoutOvershootAndHoldsAtZeroDelta) {
    Vector3 v{};
    Vector3 p{0, 0, 0};
    const Vector3 target{10, 0, 0};
    // With no time passed the position must come back exactly. The velocity v is carried from call
    // to call.
    EXPECT_EQ(smooth_damp(p, target, v, 0.1f, INFINITY, 0), p);
    for (int i = 0; i < 120; ++i) {
        p = smooth_damp(p, target, v, 0.1f, INFINITY, 1.0f / 60);
        EXPECT_LE(p.x, 10.0f);
    }
    EXPECT_NEAR(p.x, 10, 1e-3f);
}

TEST(Math, FloatTextUsesSevenSignificantDigitsInTheCLocale) {
    struct Case {
        float v;
        const char* text;
    } cases[] = {{0.299f, "0.299"}, {-3.5f, "-3.5"}, {90, "90"}, {5e-5f, "5E-05"}, {12345678, "1.234568E+07"},
                 {0.0001f, "0.0001"}, {1e7f, "1E+07"}, {1.0f / 3, "0.3333333"}, {1.25f, "1.25"}};
    for (const auto& c : cases) {
        EXPECT_EQ(format_g7(c.v), c.text);
        ASSERT_TRUE(parse_float(c.text).has_value()) << c.text;
        // Compared with the rounded text and not with the original, since seven digits need not
        // restore every float.
        EXPECT_FLOAT_EQ(*parse_float(format_g7(c.v)), std::stof(format_g7(c.v)));
    }
    for (const char* bad : {"", "abc", "1,5", "1.5x", "nan", "inf"}) EXPECT_FALSE(parse_float(bad)) << bad;
    EXPECT_EQ(parse_int("-3"), -3);
    EXPECT_FALSE(parse_int("3.5"));
    // A number too large for an int is refused, neither wrapped nor clamped.
    EXPECT_FALSE(parse_int("99999999999"));
}

TEST(Math, RoundHalfToEven) {
    EXPECT_EQ(round_half_even(2.5f), 2);
    EXPECT_EQ(round_half_even(3.5f), 4);
    EXPECT_EQ(round_half_even(-2.5f), -2);
}

TEST(Random, RangesAndSeeding) {
    Random::seed(42);
    const int first = Random::range(0, 1000);
    Random::seed(42);
    EXPECT_EQ(Random::range(0, 1000), first);
    // The upper bound of an integer range is exclusive, except that equal bounds give that value.
    EXPECT_EQ(Random::range(5, 5), 5);
    EXPECT_EQ(Random::range(0, 0), 0);
    for (int i = 0; i < 1000; ++i) {
        // An inverted integer range gives its minimum; the widest one stays inside it.
        EXPECT_EQ(Random::range(5, 2), 5);
        EXPECT_EQ(Random::range(INT32_MAX, INT32_MIN), INT32_MAX);
        // The width of this range, 2^32 - 1, does not fit a signed 32-bit int.
        EXPECT_LT(Random::range(INT32_MIN, INT32_MAX), INT32_MAX);
        const int v = Random::range(-1, 1);
        EXPECT_TRUE(v == -1 || v == 0);
        const float f = Random::range(3.0f, -2.0f);
        EXPECT_GE(f, -2.0f);
        EXPECT_LE(f, 3.0f);
        const Quaternion q = Random::rotation();
        EXPECT_NEAR(Quaternion::dot(q, q), 1, 1e-4f);
    }
}
