/*
 * Produces every random number from one shared four-word state. seed() refills that state, next()
 * advances it one step, and the public draws are all shaped from next(). The same seed followed by
 * the same calls therefore repeats the same results, and an added draw shifts all later ones.
 */
#include "engine/core/random.hpp"

#include <cmath>

namespace engine {

namespace {
// xorshift128 state, seeded through splitmix so close seeds give unrelated streams.
std::uint32_t s_state[4] = {0x12345678u, 0x9abcdef0u, 0x0fedcba9u, 0x87654321u};

std::uint64_t splitmix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}
}  // namespace

void Random::seed(std::int32_t value) {
    // Going through the unsigned type stops a negative seed from being sign-extended: -1 becomes
    // 0xFFFFFFFF.
    std::uint64_t x = static_cast<std::uint32_t>(value);
    // Setting the low bit keeps each word non-zero; an all-zero xorshift state would yield zeros
    // for ever.
    for (auto& s : s_state) s = static_cast<std::uint32_t>(splitmix(x) | 1u);
}

std::uint32_t Random::next() {
    std::uint32_t t = s_state[3];
    const std::uint32_t s = s_state[0];
    s_state[3] = s_state[2];
    s_state[2] = s_state[1];
    s_state[1] = s;
    t ^= t << 11;
    t ^= t >> 8;
    s_state[0] = t ^ s ^ (s >> 19);
    return s_state[0];
}

std::int32_t Random::range(std::int32_t min, std::int32_t max_exclusive) {
    if (max_exclusive <= min) return min;
    // Computed in 64 bits because the span can exceed an int32: the full range gives 4294967295.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max_exclusive) - min);
    return static_cast<std::int32_t>(min + static_cast<std::int64_t>(next() % span));
}

// The top 24 bits fit a float exactly, and dividing by 2^24 - 1 lets the result reach 1.
float Random::value() { return static_cast<float>(next() >> 8) / static_cast<float>((1u << 24) - 1); }

float Random::range(float a, float b) { return a + (b - a) * value(); }

Quaternion Random::rotation() {
    // Shoemake's uniform quaternion.
    const float u1 = value(), u2 = value() * 2 * kPi, u3 = value() * 2 * kPi;
    const float a = std::sqrt(1 - u1), b = std::sqrt(u1);
    return Quaternion{a * std::sin(u2), a * std::cos(u2), b * std::sin(u3), b * std::cos(u3)};
}

}  // namespace engine
