#pragma once
// A fixed set of worker threads for independent pixel jobs. `parallel_for` hands out the
// indices of one job; each result is written to its own slot by index, so what a job makes
// never depends on how many threads made it.
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

class WorkerPool {
public:
    // `threads` counts the caller too: 1 runs everything on the caller's thread.
    explicit WorkerPool(int threads);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    int threads() const { return static_cast<int>(workers_.size()) + 1; }

    // Calls fn(i) once for every i in [0, count) and returns when all calls have ended; the
    // caller works too. Called from inside a job it runs inline, so nesting cannot deadlock.
    // If calls throw, the exception of the lowest index is rethrown after every call ended.
    void parallel_for(std::size_t count, const std::function<void(std::size_t)>& fn);

    // The process's pool: one thread per core, or JG_THREADS (1..64) when set.
    static WorkerPool& shared();
    // Replaces the process's pool; for measuring against one thread. Not while a job runs.
    static void set_shared_threads(int threads);
    static int default_threads();

private:
    struct Job;
    void work_loop();
    static void run_indices(Job& job);

    std::vector<std::thread> workers_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::mutex submit_;  // one job at a time
    Job* job_ = nullptr;
    std::size_t generation_ = 0;
    int busy_ = 0;
    bool stop_ = false;
};

}  // namespace engine
