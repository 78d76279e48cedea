#pragma once
// Sets the process's worker pool size for one scope and restores the default after it, even
// when a failed assertion leaves the scope early.
#include "engine/core/worker_pool.hpp"

namespace engine::testkit {

struct ScopedSharedThreads {
    explicit ScopedSharedThreads(int n) { WorkerPool::set_shared_threads(n); }
    ~ScopedSharedThreads() { WorkerPool::set_shared_threads(WorkerPool::default_threads()); }
    ScopedSharedThreads(const ScopedSharedThreads&) = delete;
    ScopedSharedThreads& operator=(const ScopedSharedThreads&) = delete;
};

}  // namespace engine::testkit
