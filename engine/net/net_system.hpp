#pragma once
// Owns the download workers of one engine. Finished work is queued under a lock by the
// workers and handed to the frame loop with Engine::post at the input phase, so requests
// change only on the main thread. At shutdown running transfers are aborted and joined.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/app/engine.hpp"

namespace engine {

class NetSystem : public FrameSystem {
public:
    explicit NetSystem(Engine& engine);
    ~NetSystem() override;

    // Runs `work` on a worker thread; the function it returns runs on the main thread in a
    // later frame (after the input phase). `cancel` is set at shutdown.
    void run(std::function<std::function<void()>(const std::atomic<bool>& cancel)> work);

    std::size_t running() const;
    // Blocks until every worker has finished; their results are delivered in the next frame.
    // Lets tests step frames without depending on how fast a transfer is.
    void wait_idle();

    void on_phase(Phase phase) override;
    void on_shutdown() override;

private:
    struct Shared {
        std::mutex mutex;
        std::vector<std::function<void()>> finished;
        std::atomic<bool> cancel{false};
    };
    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> finished;
    };
    void join_finished();
    void join_all();

    Engine& engine_;
    std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
    std::vector<Worker> workers_;
};

}  // namespace engine
