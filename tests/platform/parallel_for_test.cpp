#include "platform/parallel_for.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace {

TEST(ParallelFor, CallsEveryIndexExactlyOnce) {
    for (const std::size_t count : {0u, 1u, 2u, 17u, 100000u}) {
        std::vector<std::atomic<int>> calls(count);
        parallelFor(count, [&](std::size_t i) { ++calls[i]; });
        for (std::size_t i = 0; i < count; ++i) {
            ASSERT_EQ(calls[i], 1) << "index " << i << " of " << count;
        }
    }
}

TEST(ParallelFor, SharesWorkAmongAtMostOneThreadPerCoreWithTheCaller) {
    const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
    const std::thread::id caller = std::this_thread::get_id();
    std::mutex mutex;
    std::set<std::thread::id> workers;
    std::atomic<bool> callerWorked = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    parallelFor(4 * cores, [&](std::size_t) {
        // Helpers wait for the caller's first task, so that how fast threads
        // start cannot decide whether the caller gets a share; a caller that
        // never works only makes them wait out the deadline.
        if (std::this_thread::get_id() == caller) {
            callerWorked = true;
        } else {
            while (!callerWorked && std::chrono::steady_clock::now() < deadline) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        const std::lock_guard lock(mutex);
        workers.insert(std::this_thread::get_id());
    });
    EXPECT_TRUE(workers.count(caller));
    EXPECT_LE(workers.size(), cores);
    if (cores > 1) {
        EXPECT_GT(workers.size(), 1u);
    }
}

}  // namespace
