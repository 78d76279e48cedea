#pragma once
// A burst of particles thrown out from the object's position. Showing the object starts
// the burst afresh; the game only switches the object on and off, and the renderer draws
// what particles() reports. The burst runs on scaled time, so a time scale of 0 holds it.
#include <cstdint>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"

namespace engine {

class ParticleEffect : public Component {
public:
    ENGINE_CLONEABLE(ParticleEffect)

    struct Particle {
        Vector3 position;
        Color color;
        float size = 0;
    };

    int particle_count = 48;
    // Seconds of scaled time each particle lives; the burst ends with them.
    float lifetime = 1.5f;
    // World units per second; each particle gets this times a factor in
    // [1 - speed_spread, 1 + speed_spread].
    float start_speed = 4;
    float speed_spread = 0.5f;
    Vector3 gravity{0, -6, 0};
    Color start_color = Color::white();
    Color end_color{1, 1, 1, 0};
    float start_size = 0.25f;
    float end_size = 0.05f;
    // A looping effect starts a new burst when the last one ends.
    bool loop = false;
    // Directions and speeds come from this seed alone, so a burst looks the same every
    // time and the shared random generator is left alone.
    std::uint32_t seed = 1;

    bool is_playing() const { return playing_; }
    // Seconds into the current burst.
    float time() const { return time_; }
    // Starts a new burst at the object's current position.
    void play();
    void stop();
    // The live particles of the current burst; none when stopped.
    std::vector<Particle> particles() const;

protected:
    void on_enable() override { play(); }
    void on_disable() override { stop(); }
    void on_update() override;

private:
    bool playing_ = false;
    float time_ = 0;
    Vector3 origin_;
};

}  // namespace engine
