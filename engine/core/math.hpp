#pragma once
// Vectors, rotations, colours and boxes as the scene sees them: the picture lies in
// the x-y plane and the camera looks along +z, so a smaller z is nearer the viewer.
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

inline constexpr float kPi = 3.14159265358979f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 57.29578f;

// Division is unchecked: a zero divisor gives infinities or NaN. The comparison is exact,
// component by component.
struct Vector2 {
    float x = 0, y = 0;
    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    Vector2& operator+=(Vector2 o) { x += o.x; y += o.y; return *this; }
    Vector2& operator-=(Vector2 o) { x -= o.x; y -= o.y; return *this; }
    // Needs no square root, so prefer it when only comparing lengths, against a squared limit.
    float sqr_magnitude() const { return x * x + y * y; }
    float magnitude() const { return std::sqrt(sqr_magnitude()); }
    static float dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
    bool operator==(const Vector2&) const = default;
};

struct Vector3 {
    float x = 0, y = 0, z = 0;
    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Deliberately not explicit: a Vector2 passes wherever a Vector3 is expected and lands at z =
    // 0. The way back is xy(), which drops z.
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}
    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    Vector3& operator+=(Vector3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vector3& operator-=(Vector3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    constexpr Vector2 xy() const { return {x, y}; }
    float sqr_magnitude() const { return x * x + y * y + z * z; }
    float magnitude() const { return std::sqrt(sqr_magnitude()); }
    static float dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Order matters: x cross y is (0, 0, 1), and swapping the arguments flips the sign.
    static Vector3 cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static Vector3 scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    // fmin and fmax return the other operand when one is NaN, so a NaN component does not spread
    // into a box grown with them.
    static Vector3 min(Vector3 a, Vector3 b) { return {std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fmin(a.z, b.z)}; }
    static Vector3 max(Vector3 a, Vector3 b) { return {std::fmax(a.x, b.x), std::fmax(a.y, b.y), std::fmax(a.z, b.z)}; }
    static float distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
    // A vector no longer than 1e-5 has no usable direction and gives zero instead of a huge or NaN
    // result, so the result is not always of unit length.
    Vector3 normalized() const {
        const float m = magnitude();
        return m > 1e-5f ? *this / m : Vector3{};
    }
    // The game's position equality: squared distance below 9.9999994e-11.
    static bool approximately(Vector3 a, Vector3 b) { return (a - b).sqr_magnitude() < 9.9999994e-11f; }
    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
    // Points away from the viewer.
    static constexpr Vector3 forward() { return {0, 0, 1}; }
    // Exact component equality; use approximately() for the game's position test.
    bool operator==(const Vector3&) const = default;
};

// The default is the identity, not all zeros. Turning a vector assumes unit length and does not
// normalise; repeated products drift, so call normalized() now and then.
struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    static constexpr Quaternion identity() { return {}; }
    static Quaternion angle_axis(float degrees, Vector3 axis);
    // Applied about z first, then x, then y (the usual game-engine order).
    static Quaternion euler(float x_deg, float y_deg, float z_deg);
    static Quaternion euler(Vector3 deg) { return euler(deg.x, deg.y, deg.z); }
    // Each angle in [0, 360).
    Vector3 euler_angles() const;
    // Extracts all three angles and keeps one. When x is at 90 or -90 degrees it returns 0,
    // because the turn is then reported in y.
    float z_angle() const { return euler_angles().z; }
    Quaternion inverse() const;
    Quaternion normalized() const;
    Quaternion operator*(const Quaternion& o) const;
    Vector3 operator*(Vector3 v) const;
    // For unit quaternions, a result near 1 or -1 means the same orientation, since q and -q
    // rotate alike.
    static float dot(const Quaternion& a, const Quaternion& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    // Exact, so q and -q compare unequal although they are the same rotation.
    bool operator==(const Quaternion&) const = default;
};

struct Color {
    // A default colour is fully transparent black, while the constructor with three values makes
    // an opaque one.
    float r = 0, g = 0, b = 0, a = 0;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    // t is not clamped here, unlike in the free lerp(): going from 0 to 1 with t = 1.5 gives 1.5.
    static Color lerp(const Color& a, const Color& b, float t) {
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    }
    bool operator==(const Color&) const = default;
};

// PNG code reads and writes arrays of this as raw RGBA bytes, so the member order and the
// four-byte size must stay.
struct Color32 {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Color32&) const = default;
};

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    float x_max() const { return x + width; }
    float y_max() const { return y + height; }
    Vector2 center() const { return {x + width / 2, y + height / 2}; }
    bool contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    bool operator==(const Rect&) const = default;
};

// Nothing here normalises direction, and its default is the zero vector.
struct Ray {
    Vector3 origin, direction;
};

// Axis-aligned box by centre and extents (half sizes).
struct Bounds {
    // A default box is a single point at the origin. Growing one with encapsulate() therefore
    // keeps the origin inside; start from the first point instead.
    Vector3 center, extents;
    Bounds() = default;
    // Takes the full size and halves it: a size of (4, 2, 0) gives extents (2, 1, 0).
    Bounds(Vector3 c, Vector3 size) : center(c), extents(size * 0.5f) {}
    Vector3 size() const { return extents * 2.0f; }
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    // mn must not exceed mx on any axis, or the extents turn negative and contains() fails. On one
    // axis, 2 and 6 give extent 2 and centre 4.
    void set_min_max(Vector3 mn, Vector3 mx) {
        extents = (mx - mn) * 0.5f;
        center = mn + extents;
    }
    void encapsulate(Vector3 p) { set_min_max(Vector3::min(min(), p), Vector3::max(max(), p)); }
    // Two opposite corners are enough, because the box is aligned to the axes.
    void encapsulate(const Bounds& b) { encapsulate(b.center - b.extents); encapsulate(b.center + b.extents); }
    // Touching counts as overlapping.
    bool intersects(const Bounds& o) const;
    // Ignores depth, so boxes on different z layers can still overlap in the picture.
    bool intersects_xy(const Bounds& o) const;
    bool contains(Vector3 p) const;
};

float clamp(float v, float lo, float hi);
float clamp01(float v);
// t is clamped to 0..1, so the result does not go past either end.
float lerp(float a, float b, float t);
float repeat(float t, float length);
// Relative float equality with a tiny absolute floor.
bool approximately(float a, float b);
int round_half_even(float v);
// Rounds towards minus infinity, where a plain cast goes towards zero: -0.5 gives -1.
int floor_to_int(float v);
int ceil_to_int(float v);

// One step of critically damped smoothing; `velocity` is carried between calls.
Vector3 smooth_damp(Vector3 current, Vector3 target, Vector3& velocity, float smooth_time,
                    float max_speed, float delta_time);
float smooth_damp(float current, float target, float& velocity, float smooth_time, float max_speed,
                  float delta_time);

// Float as "%.7G" in the C locale, and its reading back.
std::string format_g7(float v);
// Both parsers return nullopt for empty, malformed, partly numeric or out-of-range text, so 0
// always means a parsed zero.
std::optional<float> parse_float(std::string_view text);
std::optional<std::int32_t> parse_int(std::string_view text);

// A number read from a file, before anything converts or counts with it: `value` when it lies
// within [lo, hi] (so never NaN, and infinite only if a bound is), else `fallback`.
template <class T>
constexpr T checked_number(T value, T lo, T hi, T fallback) {
    return value >= lo && value <= hi ? value : fallback;
}

// Cut toward zero like a cast, but a value past the int's range ends at its edge and NaN at 0.
// 2147483520 is the largest float below 2^31.
constexpr std::int32_t truncate_saturated(float v) {
    if (v != v) return 0;
    if (v >= 2147483520.0f) return INT32_MAX;
    if (v <= -2147483520.0f) return INT32_MIN;
    return static_cast<std::int32_t>(v);
}

}  // namespace engine
