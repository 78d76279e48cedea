#pragma once
// Game clocks: scaled time since start, scaled and unscaled frame deltas.
#include <cstdint>

namespace engine {

// Sums of frame steps fall short of round durations (three 0.1 s frames < 0.3 s), so
// timers compare against their length less this.
inline constexpr float kTimeTolerance = 1e-5f;

class Time {
public:
    // Scaled seconds since start, fixed for the whole frame.
    float time() const { return time_; }
    // The frame's delta times the time scale as it is when read.
    float delta_time() const { return unscaled_delta_ * time_scale_; }
    float unscaled_delta_time() const { return unscaled_delta_; }
    float unscaled_time() const { return unscaled_time_; }
    float time_scale() const { return time_scale_; }
    void set_time_scale(float s) { time_scale_ = s < 0 ? 0 : s; }
    std::uint64_t frame_count() const { return frame_count_; }

    // Called by the frame loop at the start of a frame.
    void begin_frame(float unscaled_dt) {
        unscaled_delta_ = unscaled_dt;
        unscaled_time_ += unscaled_dt;
        time_ += unscaled_dt * time_scale_;
        ++frame_count_;
    }

private:
    float time_ = 0;
    float unscaled_time_ = 0;
    float unscaled_delta_ = 0;
    float time_scale_ = 1;
    std::uint64_t frame_count_ = 0;
};

}  // namespace engine
