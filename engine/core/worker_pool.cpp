/*
 * Runs the indices of one job across sleeping worker threads and the calling thread, which all
 * claim the next index from a shared atomic counter. The job lives on the caller's stack:
 * parallel_for publishes its address under mutex_, works through it too, then withdraws it and
 * waits until no worker is still inside. The first error by index travels back in the job and is
 * rethrown on the calling thread.
 */
#include "engine/core/worker_pool.hpp"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <limits>

namespace engine {

namespace {
// Set while this thread runs job calls; parallel_for reads it to run nested jobs inline, since
// waiting on submit_ there would deadlock.
thread_local bool in_job = false;
constexpr int kMaxThreads = 64;

std::unique_ptr<WorkerPool>& shared_slot() {
    static std::unique_ptr<WorkerPool> pool;
    return pool;
}
std::mutex& shared_mutex() {
    static std::mutex m;
    return m;
}
}  // namespace

struct WorkerPool::Job {
    const std::function<void(std::size_t)>* fn = nullptr;
    std::size_t count = 0;
    std::atomic<std::size_t> next{0};
    std::mutex error_mutex;
    // Starts at the maximum so that any throwing index is lower. If 7 throws, then 3, then 5, the
    // error of 3 is kept.
    std::size_t error_index = std::numeric_limits<std::size_t>::max();
    std::exception_ptr error;
};

WorkerPool::WorkerPool(int threads) {
    const int n = std::clamp(threads, 1, kMaxThreads);
    workers_.reserve(static_cast<std::size_t>(n - 1));
    for (int i = 1; i < n; ++i) workers_.emplace_back([this] { work_loop(); });
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : workers_) t.join();
}

void WorkerPool::run_indices(Job& job) {
    const bool outer = in_job;
    in_job = true;
    for (;;) {
        // Relaxed order is enough to give each index out once; the results become visible to the
        // caller through mutex_ when busy_ drops.
        const std::size_t i = job.next.fetch_add(1, std::memory_order_relaxed);
        if (i >= job.count) break;
        try {
            (*job.fn)(i);
        } catch (...) {
            std::lock_guard lock(job.error_mutex);
            if (i < job.error_index) {
                job.error_index = i;
                job.error = std::current_exception();
            }
        }
    }
    in_job = outer;
}

void WorkerPool::work_loop() {
    std::size_t seen = 0;
    for (;;) {
        Job* job = nullptr;
        {
            std::unique_lock lock(mutex_);
            // Without the generation test, a worker that has finished would take the same job
            // again for as long as job_ stays set.
            wake_.wait(lock, [&] { return stop_ || (job_ != nullptr && generation_ != seen); });
            if (stop_) return;
            seen = generation_;
            job = job_;
            // Counted under the same lock that read job_, so the caller cannot see zero while a
            // worker holds the pointer.
            ++busy_;
        }
        run_indices(*job);
        {
            std::lock_guard lock(mutex_);
            --busy_;
        }
        done_.notify_all();
    }
}

void WorkerPool::parallel_for(std::size_t count, const std::function<void(std::size_t)>& fn) {
    if (count == 0) return;
    Job job;
    job.fn = &fn;
    job.count = count;
    if (in_job || workers_.empty() || count == 1) {
        run_indices(job);
    } else {
        std::lock_guard submit(submit_);
        {
            std::lock_guard lock(mutex_);
            job_ = &job;
            ++generation_;
        }
        wake_.notify_all();
        run_indices(job);
        std::unique_lock lock(mutex_);
        // Every index is taken; wait for the calls still running, then retire the job so no
        // late-waking worker picks it up.
        job_ = nullptr;
        done_.wait(lock, [&] { return busy_ == 0; });
    }
    if (job.error) std::rethrow_exception(job.error);
}

int WorkerPool::default_threads() {
    if (const char* env = std::getenv("JG_THREADS")) {
        char* end = nullptr;
        const long n = std::strtol(env, &end, 10);
        // "8x", "0" and "65" all fall through to the core count.
        if (end != env && *end == '\0' && n >= 1 && n <= kMaxThreads) return static_cast<int>(n);
    }
    const unsigned hw = std::thread::hardware_concurrency();
    return std::clamp(static_cast<int>(hw == 0 ? 1 : hw), 1, kMaxThreads);
}

WorkerPool& WorkerPool::shared() {
    std::lock_guard lock(shared_mutex());
    auto& slot = shared_slot();
    if (!slot) slot = std::make_unique<WorkerPool>(default_threads());
    return *slot;
}

void WorkerPool::set_shared_threads(int threads) {
    std::lock_guard lock(shared_mutex());
    shared_slot() = std::make_unique<WorkerPool>(threads);
}

}  // namespace engine
