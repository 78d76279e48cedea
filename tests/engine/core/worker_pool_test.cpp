/*
 * Runs parallel_for with several pool sizes and job lengths, and checks that each index is run
 * once, also after a failed job and from within another job. Atomic counters record the calls,
 * since workers may run them at the same time.
 */
#include "engine/core/worker_pool.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

TEST(WorkerPool, EveryIndexRunsOnceForAnyThreadCountAndJobsFollowEachOther) {
    for (int threads : {1, 2, 7}) {
        SCOPED_TRACE(threads);
        engine::WorkerPool pool(threads);
        EXPECT_EQ(pool.threads(), threads);
        for (std::size_t count : {std::size_t{0}, std::size_t{1}, std::size_t{3}, std::size_t{1000}}) {
            std::vector<std::atomic<int>> hits(count);
            pool.parallel_for(count, [&](std::size_t i) { hits[i].fetch_add(1); });
            for (std::size_t i = 0; i < count; ++i) ASSERT_EQ(hits[i].load(), 1) << "index " << i << " of " << count;
        }
    }
}

TEST(WorkerPool, TheLowestFailingIndexIsRethrownAfterEveryCallEnded) {
    engine::WorkerPool pool(4);
    std::atomic<int> ran{0};
    try {
        pool.parallel_for(200, [&](std::size_t i) {
            ran.fetch_add(1);
            // Indices 17, 67, 117 and 167 throw. Whichever thread fails first, the caller must get
            // 17, and the count of 200 below shows that a failure stops no other index.
            if (i % 50 == 17) throw std::runtime_error(std::to_string(i));
        });
        FAIL() << "nothing thrown";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "17");
    }
    EXPECT_EQ(ran.load(), 200);
    // The pool still works after a failed job.
    std::atomic<int> after{0};
    pool.parallel_for(10, [&](std::size_t) { after.fetch_add(1); });
    EXPECT_EQ(after.load(), 10);
}

TEST(WorkerPool, AJobStartedInsideAJobRunsInlineInsteadOfWaitingForBusyWorkers) {
    engine::WorkerPool pool(3);
    std::vector<std::atomic<int>> hits(8 * 8);
    pool.parallel_for(8, [&](std::size_t outer) {
        const auto me = std::this_thread::get_id();
        pool.parallel_for(8, [&](std::size_t inner) {
            // The inner job stays on the thread of its outer index; if it waited for workers that
            // are all busy with outer indices, the pool could lock up.
            EXPECT_EQ(std::this_thread::get_id(), me);
            hits[outer * 8 + inner].fetch_add(1);
        });
    });
    for (const auto& h : hits) EXPECT_EQ(h.load(), 1);
}

}  // namespace
