/*
 * Gives each job its own thread and moves its result to the frame loop in two steps: the worker
 * queues a closure in Shared, then on_phase posts it to the engine. The mutex guards that queue
 * but not workers_, so starting, counting and joining workers belong on one thread.
 */
#include "engine/net/net_system.hpp"

#include <exception>
#include <string>

#include "engine/core/log.hpp"

namespace engine {

NetSystem::NetSystem(Engine& engine) : engine_(engine) {}

NetSystem::~NetSystem() { join_all(); }

void NetSystem::run(std::function<std::function<void()>(const std::atomic<bool>& cancel)> work) {
    auto finished = std::make_shared<std::atomic<bool>>(false);
    // The thread keeps its own reference to the shared state and captures neither this nor the
    // engine.
    auto shared = shared_;
    workers_.push_back(Worker{std::thread([shared, finished, work = std::move(work)] {
                                  std::function<void()> deliver;
                                  try {
                                      deliver = work(shared->cancel);
                                  } catch (const std::exception& e) {
                                      // The work reports its own failures; this is a last guard
                                      // so a worker never takes the process down.
                                      const std::string what = e.what();
                                      deliver = [what] { Log::error("Download worker failed: " + what); };
                                  } catch (...) {
                                      deliver = [] { Log::error("Download worker failed"); };
                                  }
                                  {
                                      std::lock_guard lock(shared->mutex);
                                      if (deliver) shared->finished.push_back(std::move(deliver));
                                  }
                                  // Set after the result is queued, so join_finished waits for
                                  // little more than the thread's exit.
                                  finished->store(true);
                              }),
                              finished});
}

std::size_t NetSystem::running() const {
    std::size_t n = 0;
    for (const auto& w : workers_)
        if (!w.finished->load()) ++n;
    return n;
}

void NetSystem::on_phase(Phase phase) {
    if (phase != Phase::Input) return;
    std::vector<std::function<void()>> done;
    {
        // Swapping keeps the lock short, and posting happens without holding it.
        std::lock_guard lock(shared_->mutex);
        done.swap(shared_->finished);
    }
    for (auto& fn : done) engine_.post(std::move(fn));
    join_finished();
}

void NetSystem::on_shutdown() {
    // Cancelling first keeps the join from waiting out whole transfers; clearing comes last
    // because workers can queue results until they are joined.
    shared_->cancel.store(true);
    join_all();
    // Results that arrived are dropped: the scene that asked for them is going.
    std::lock_guard lock(shared_->mutex);
    shared_->finished.clear();
}

void NetSystem::join_finished() {
    for (auto it = workers_.begin(); it != workers_.end();) {
        if (it->finished->load()) {
            // Destroying a std::thread that is still joinable terminates the process, so the join
            // precedes the erase.
            if (it->thread.joinable()) it->thread.join();
            it = workers_.erase(it);
        } else {
            ++it;
        }
    }
}

// Unlike join_all, this leaves cancel unset, so transfers run to their end and later jobs can
// still start normally.
void NetSystem::wait_idle() {
    for (auto& w : workers_)
        if (w.thread.joinable()) w.thread.join();
    workers_.clear();
}

void NetSystem::join_all() {
    shared_->cancel.store(true);
    for (auto& w : workers_)
        if (w.thread.joinable()) w.thread.join();
    workers_.clear();
}

}  // namespace engine
