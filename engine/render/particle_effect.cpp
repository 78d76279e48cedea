/*
 * Plays a burst whose only changing state is a clock, a start position and a playing flag. play()
 * resets these, on_update() advances the clock, and particles() works out every particle afresh
 * from the seed, its index and the time. Asking twice in a frame therefore gives the same answer,
 * and no particle is stored between frames.
 */
#include "engine/render/particle_effect.hpp"

#include <algorithm>
#include <cmath>

#include "engine/app/engine.hpp"
#include "engine/scene/transform.hpp"

namespace engine {

namespace {
// splitmix32-style mixing: a well-spread value per (seed, index, channel).
float unit_hash(std::uint32_t seed, std::uint32_t index, std::uint32_t channel) {
    std::uint32_t x = seed * 0x9E3779B9u ^ (index + 0x7F4A7C15u) * 0x85EBCA6Bu ^ channel * 0xC2B2AE35u;
    x ^= x >> 16;
    x *= 0x7FEB352Du;
    x ^= x >> 15;
    x *= 0x846CA68Bu;
    x ^= x >> 16;
    // Keeps 24 bits, which a float holds exactly, so the largest result stays just below 1 and
    // does not round up to it.
    return static_cast<float>(x >> 8) / static_cast<float>(1u << 24);  // [0, 1)
}
}  // namespace

void ParticleEffect::play() {
    playing_ = true;
    time_ = 0;
    // Taken once per burst, so particles already in flight do not follow a moving object.
    origin_ = transform().position();
}

void ParticleEffect::stop() {
    playing_ = false;
    time_ = 0;
}

void ParticleEffect::on_update() {
    if (!playing_) return;
    time_ += engine::time().delta_time();
    if (time_ < lifetime) return;
    if (loop && lifetime > 0) {
        // Carries the overshoot into the next burst: with a lifetime of 1.5, a time of 1.6 becomes
        // 0.1.
        time_ = std::fmod(time_, lifetime);
        origin_ = transform().position();
    } else {
        playing_ = false;
    }
}

std::vector<ParticleEffect::Particle> ParticleEffect::particles() const {
    std::vector<Particle> out;
    // Guards the division by lifetime, and keeps a negative count from turning into a huge
    // reserve.
    if (!playing_ || lifetime <= 0 || particle_count <= 0) return out;
    const float t = time_;
    const float k = std::clamp(t / lifetime, 0.0f, 1.0f);
    out.reserve(static_cast<std::size_t>(particle_count));
    for (int i = 0; i < particle_count; ++i) {
        const auto idx = static_cast<std::uint32_t>(i);
        const float angle = unit_hash(seed, idx, 0) * 2.0f * kPi;
        // With speed 4 and spread 0.5, a hash of 0 gives 2 and one near 1 gives almost 6.
        const float speed = start_speed * (1 - speed_spread + 2 * speed_spread * unit_hash(seed, idx, 1));
        const Vector3 velocity{std::cos(angle) * speed, std::sin(angle) * speed, 0};
        Particle p;
        p.position = origin_ + velocity * t + gravity * (0.5f * t * t);
        p.color = {start_color.r + (end_color.r - start_color.r) * k, start_color.g + (end_color.g - start_color.g) * k,
                   start_color.b + (end_color.b - start_color.b) * k, start_color.a + (end_color.a - start_color.a) * k};
        p.size = start_size + (end_size - start_size) * k;
        out.push_back(p);
    }
    return out;
}

}  // namespace engine
