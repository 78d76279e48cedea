/*
 * Implements quaternion rotations, box overlap tests, scalar helpers, damped motion towards a
 * target, and conversion between numbers and text. Angles are degrees at the interface and radians
 * inside. The euler functions share one rotation order, and euler_angles reads its matrix terms
 * according to it, so neither can change alone. Both smooth_damp forms keep their state in the
 * caller's velocity, which must be passed back in on each step.
 */
#include "engine/core/math.hpp"

#include <algorithm>
#include <charconv>
#include <limits>

namespace engine {

// A quaternion stores half the angle: 90 degrees about z gives (0, 0, 0.7071, 0.7071).
Quaternion Quaternion::angle_axis(float degrees, Vector3 axis) {
    const Vector3 n = axis.normalized();
    const float half = degrees * kDeg2Rad * 0.5f;
    const float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::euler(float x_deg, float y_deg, float z_deg) {
    const Quaternion qx = angle_axis(x_deg, {1, 0, 0});
    const Quaternion qy = angle_axis(y_deg, {0, 1, 0});
    const Quaternion qz = angle_axis(z_deg, {0, 0, 1});
    // The rightmost factor acts first, so a vector is turned about z, then x, then y.
    return qy * qx * qz;
}

namespace {
float wrap360(float deg) {
    float a = std::fmod(deg, 360.0f);
    // fmod keeps the sign, so -90 becomes 270. A tiny negative angle can round up to exactly 360
    // when 360 is added, which the next test turns into 0.
    if (a < 0) a += 360.0f;
    if (a >= 360.0f) a -= 360.0f;
    return a;
}
}  // namespace

Vector3 Quaternion::euler_angles() const {
    const Quaternion q = normalized();
    // Each rRC is the entry at row R, column C of the rotation matrix for y * x * z; in that order
    // r12 is minus the sine of the x angle.
    const float r02 = 2 * (q.x * q.z + q.y * q.w);
    const float r00 = 1 - 2 * (q.y * q.y + q.z * q.z);
    const float r10 = 2 * (q.x * q.y + q.z * q.w);
    const float r11 = 1 - 2 * (q.x * q.x + q.z * q.z);
    const float r12 = 2 * (q.y * q.z - q.x * q.w);
    const float r20 = 2 * (q.x * q.z - q.y * q.w);
    const float r22 = 1 - 2 * (q.x * q.x + q.y * q.y);
    // Rounding can push the sine slightly past 1, where asin would give NaN.
    const float sx = clamp(-r12, -1.0f, 1.0f);
    float ex, ey, ez;
    if (std::fabs(sx) < 0.9999995f) {
        ex = std::asin(sx);
        ey = std::atan2(r02, r22);
        ez = std::atan2(r10, r11);
    } else {
        // Within about 0.06 degrees of straight up or down, y and z turn about the same axis and
        // cannot be told apart. z is set to 0 and y takes the whole turn.
        ex = sx > 0 ? kPi / 2 : -kPi / 2;
        ey = std::atan2(-r20, r00);
        ez = 0;
    }
    return {wrap360(ex * kRad2Deg), wrap360(ey * kRad2Deg), wrap360(ez * kRad2Deg)};
}

// Dividing by the squared length makes this right for quaternions that are not of unit length; a
// zero one gives the identity.
Quaternion Quaternion::inverse() const {
    const float n = x * x + y * y + z * z + w * w;
    if (n <= 0) return identity();
    return {-x / n, -y / n, -z / n, w / n};
}

Quaternion Quaternion::normalized() const {
    const float n = std::sqrt(x * x + y * y + z * z + w * w);
    if (n < 1e-12f) return identity();
    return {x / n, y / n, z / n, w / n};
}

Quaternion Quaternion::operator*(const Quaternion& o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y,
            w * o.y + y * o.w + z * o.x - x * o.z,
            w * o.z + z * o.w + x * o.y - y * o.x,
            w * o.w - x * o.x - y * o.y - z * o.z};
}

// Equals q * v * inverse(q) with two cross products, but only for a unit quaternion; other lengths
// distort the result.
Vector3 Quaternion::operator*(Vector3 v) const {
    const Vector3 u{x, y, z};
    const Vector3 t = Vector3::cross(u, v) * 2.0f;
    return v + t * w + Vector3::cross(u, t);
}

// Boxes that merely touch count as intersecting, here and in the xy form.
bool Bounds::intersects(const Bounds& o) const {
    const Vector3 a0 = min(), a1 = max(), b0 = o.min(), b1 = o.max();
    return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z && a1.z >= b0.z;
}

bool Bounds::intersects_xy(const Bounds& o) const {
    const Vector3 a0 = min(), a1 = max(), b0 = o.min(), b1 = o.max();
    return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y;
}

bool Bounds::contains(Vector3 p) const {
    const Vector3 a0 = min(), a1 = max();
    return p.x >= a0.x && p.x <= a1.x && p.y >= a0.y && p.y <= a1.y && p.z >= a0.z && p.z <= a1.z;
}

float clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
float clamp01(float v) { return clamp(v, 0.0f, 1.0f); }
float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }
// Works for negative t: repeat(-1, 3) is -1 + 3 = 2. The clamp absorbs rounding at the ends;
// length must be positive.
float repeat(float t, float length) { return clamp(t - std::floor(t / length) * length, 0.0f, length); }

// The tolerance grows with the values: near 1000000 it is about 1, so a difference of 0.5 passes.
// The epsilon term takes over close to zero.
bool approximately(float a, float b) {
    return std::fabs(b - a) <
           std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), std::numeric_limits<float>::epsilon() * 8);
}

// nearbyint follows the current rounding mode, by default half to even: 2.5 gives 2 and 3.5 gives
// 4. In all three conversions the result must fit an int.
int round_half_even(float v) { return static_cast<int>(std::nearbyint(v)); }
int floor_to_int(float v) { return static_cast<int>(std::floor(v)); }
int ceil_to_int(float v) { return static_cast<int>(std::ceil(v)); }

namespace {
// The critically damped spring's rate and its decay over one step (a cubic fit of e^-x).
struct Damping {
    float omega, ex;
};
// smooth_time must not be zero; the callers raise it to at least 0.0001. For 0.5 and a step of
// 0.1, omega is 4, x is 0.4 and ex is about 0.670.
Damping damping(float smooth_time, float delta_time) {
    const float omega = 2.0f / smooth_time;
    const float x = omega * delta_time;
    return {omega, 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x)};
}
}  // namespace

float smooth_damp(float current, float target, float& velocity, float smooth_time, float max_speed,
                  float delta_time) {
    if (delta_time <= 0) return current;
    smooth_time = std::max(0.0001f, smooth_time);
    const auto [omega, ex] = damping(smooth_time, delta_time);
    float change = current - target;
    const float original_to = target;
    const float max_change = max_speed * smooth_time;
    // Limiting the distance chased limits the speed; the spring then aims at a nearer target,
    // while original_to keeps the real one for the overshoot test.
    change = clamp(change, -max_change, max_change);
    target = current - change;
    const float temp = (velocity + omega * change) * delta_time;
    velocity = (velocity - omega * temp) * ex;
    // From 0 towards 10 at rest, with smooth_time 0.5 and a step of 0.1, change is -10 and temp is
    // -4, so output is 10 - 14 * 0.670, about 0.62.
    float output = target + (change + temp) * ex;
    // True when the step has passed the real target from either side; it then lands on the target
    // and velocity becomes 0.
    if ((original_to - current > 0.0f) == (output > original_to)) {
        output = original_to;
        velocity = (output - original_to) / delta_time;
    }
    return output;
}

Vector3 smooth_damp(Vector3 current, Vector3 target, Vector3& velocity, float smooth_time, float max_speed,
                    float delta_time) {
    if (delta_time <= 0) return current;
    smooth_time = std::max(0.0001f, smooth_time);
    const auto [omega, ex] = damping(smooth_time, delta_time);
    Vector3 change = current - target;
    const Vector3 original_to = target;
    const float max_change = max_speed * smooth_time;
    const float sqr = change.sqr_magnitude();
    // The limit applies to the length, not to each axis, so the direction is kept. sqr is above
    // zero here, so the division is defined.
    if (std::isfinite(max_change) && sqr > max_change * max_change) change = change / std::sqrt(sqr) * max_change;
    target = current - change;
    const Vector3 temp = (velocity + change * omega) * delta_time;
    velocity = (velocity - temp * omega) * ex;
    Vector3 output = target + (change + temp) * ex;
    // A positive dot product means output lies beyond the target in the direction of travel.
    if (Vector3::dot(original_to - current, output - original_to) > 0) {
        output = original_to;
        velocity = (output - original_to) / delta_time;
    }
    return output;
}

std::string format_g7(float v) {
    char buf[64];
    // to_chars ignores the locale, so the decimal point is always a dot. 12345678 comes out as
    // 1.234568E+07.
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 7);
    std::string s(buf, res.ptr);
    for (char& c : s) {
        if (c == 'e') c = 'E';
    }
    return s;
}

std::optional<float> parse_float(std::string_view text) {
    // from_chars does not accept a leading plus sign.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    float v = 0;
    const auto res = std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::general);
    // The whole text must be consumed, so "1.5x" fails; the finite test turns away "inf" and
    // "nan", which from_chars accepts.
    if (res.ec != std::errc{} || res.ptr != text.data() + text.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<std::int32_t> parse_int(std::string_view text) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    std::int32_t v = 0;
    const auto res = std::from_chars(text.data(), text.data() + text.size(), v);
    // A value outside 32 bits, such as 2147483648, sets ec; "1.5" stops at the dot and fails the
    // end test.
    if (res.ec != std::errc{} || res.ptr != text.data() + text.size()) return std::nullopt;
    return v;
}

}  // namespace engine
