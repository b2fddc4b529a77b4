#include "pipeline/parallel_workers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "pipeline/operation_settings.h"
#include "platform/usable_cpu_count.h"

namespace {

// A pool of at most `threads`, as the operations size theirs: by default one
// thread per CPU there is to use.
void runOnPool(std::size_t count, const std::function<void(std::size_t)>& task,
               std::size_t threads = OperationSettings::standard().threads) {
    ParallelWorkers workers(std::min(count, threads));
    workers.run(count, task);
}

TEST(ParallelWorkers, CallsEveryIndexExactlyOnce) {
    for (const std::size_t count : {0u, 1u, 2u, 17u, 100000u}) {
        std::vector<std::atomic<int>> calls(count);
        runOnPool(count, [&](std::size_t i) { ++calls[i]; });
        for (std::size_t i = 0; i < count; ++i) {
            ASSERT_EQ(calls[i], 1) << "index " << i << " of " << count;
        }
    }
}

// The threads that ran a pool's call of `count` tasks, each a few
// milliseconds long.
std::set<std::thread::id> threadsThatWorked(
    std::size_t count, std::size_t threads = OperationSettings::standard().threads) {
    const std::thread::id caller = std::this_thread::get_id();
    std::mutex mutex;
    std::set<std::thread::id> workers;
    std::atomic<bool> callerWorked = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    runOnPool(
        count,
        [&](std::size_t) {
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
        },
        threads);
    return workers;
}

TEST(ParallelWorkers, SharesWorkAmongAtMostOneThreadPerCoreWithTheCaller) {
    const std::size_t cores = OperationSettings::standard().threads;
    const std::set<std::thread::id> workers = threadsThatWorked(4 * cores);
    EXPECT_TRUE(workers.count(std::this_thread::get_id()));
    EXPECT_LE(workers.size(), cores);
    if (cores > 1) {
        EXPECT_GT(workers.size(), 1u);
    }
}

TEST(ParallelWorkers, KeepsToTheChosenThreadCount) {
    const std::set<std::thread::id> workers = threadsThatWorked(64, 1);
    EXPECT_EQ(workers, std::set{std::this_thread::get_id()});
    // More than the machine has is taken as chosen.
    const std::size_t chosen = usableCpuCount() + 2;
    EXPECT_LE(threadsThatWorked(4 * chosen, chosen).size(), chosen);
    EXPECT_EQ(OperationSettings::standard().threads, usableCpuCount()) << "the default";
}

// A writer makes a long series of calls on the same helpers, many of them too
// short for every helper to wake in time: a helper that wakes late must not
// take part in the next call with the last one's task, nor hold up a call.
TEST(ParallelWorkers, SeriesOfCallsOfEverySizeCallEachIndexOnce) {
    ParallelWorkers workers(8);
    for (int call = 0; call < 2000; ++call) {
        const std::size_t count = static_cast<std::size_t>(call % 19);
        std::vector<std::atomic<int>> calls(count);
        workers.run(count, [&](std::size_t i) { ++calls[i]; });
        for (std::size_t i = 0; i < count; ++i) {
            ASSERT_EQ(calls[i], 1) << "index " << i << " of " << count << " in call " << call;
        }
    }
}

}  // namespace
