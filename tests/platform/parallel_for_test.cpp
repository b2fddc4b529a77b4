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
    std::mutex mutex;
    std::set<std::thread::id> workers;
    parallelFor(4 * cores, [&](std::size_t) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        const std::lock_guard lock(mutex);
        workers.insert(std::this_thread::get_id());
    });
    EXPECT_TRUE(workers.count(std::this_thread::get_id()));
    EXPECT_LE(workers.size(), cores);
    if (cores > 1) {
        EXPECT_GT(workers.size(), 1u);
    }
}

}  // namespace
