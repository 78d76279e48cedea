#include "engine/app/engine.hpp"

#include <stdexcept>

namespace engine {

namespace {
Engine* g_engine = nullptr;
}

Engine::Engine() : scene_(std::make_unique<Scene>()) { g_engine = this; }

Engine::~Engine() {
    // Pending tasks unwind first, then every component gets its destroy steps (so
    // subscriptions and tokens tied to them end), then the scene goes before the systems
    // its components may still reach.
    // A task resumed by one system's shutdown may start work in another: a few rounds.
    for (int round = 0; round < 4; ++round)
        for (std::size_t i = 0; i < order_.size(); ++i) order_[i]->on_shutdown();
    scene_->destroy_all();
    scene_->run_destroys();
    scene_.reset();
    systems_.clear();
    if (g_engine == this) g_engine = nullptr;
}

Engine& Engine::current() {
    if (!g_engine) throw std::logic_error("no engine is running");
    return *g_engine;
}

bool Engine::has_current() { return g_engine != nullptr; }

void Engine::run_phase(Phase p) {
    for (std::size_t i = 0; i < order_.size(); ++i) order_[i]->on_phase(p);
}

void Engine::step(float unscaled_dt) {
    time_.begin_frame(unscaled_dt);
    scene_->set_frame(time_.frame_count());
    run_phase(Phase::Input);
    if (!posted_.empty()) {
        auto work = std::move(posted_);
        posted_.clear();
        for (auto& fn : work) fn();
    }
    scene_->run_starts();
    run_phase(Phase::UiEvents);
    scene_->run_updates();
    run_phase(Phase::Async);
    scene_->run_routines(time_.delta_time());
    run_phase(Phase::Tweens);
    scene_->run_late_updates();
    run_phase(Phase::Render);
    scene_->run_end_of_frame();
    scene_->run_destroys();
}

void Engine::notify_pause(bool paused) { scene_->broadcast_pause(paused); }
void Engine::notify_quit() { scene_->broadcast_quit(); }

}  // namespace engine
