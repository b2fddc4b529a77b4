#include "pipeline/parallel_workers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "pipeline/operation_settings.h"
#include "platform/usable_cpu_count.h"
#include "wait_limit.h"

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

// The threads that ran a pool's call of `count` tasks. Every task waits
// until the caller and, in a pool of more than one thread, a helper have
// each begun one, so that how fast threads start cannot decide who gets a
// share; a pool in which one of them never works only makes the others wait
// out the wait limit.
std::set<std::thread::id> threadsThatWorked(
    std::size_t count, std::size_t threads = OperationSettings::standard().threads) {
    const std::thread::id caller = std::this_thread::get_id();
    std::mutex mutex;
    std::condition_variable began;
    bool callerBegan = false;
    bool helperBegan = threads <= 1;  // none to wait for
    std::set<std::thread::id> workers;
    const WaitDeadline deadline;
    runOnPool(
        count,
        [&](std::size_t) {
            std::unique_lock lock(mutex);
            (std::this_thread::get_id() == caller ? callerBegan : helperBegan) = true;
            began.notify_all();
            began.wait_until(lock, deadline.end(), [&] { return callerBegan && helperBegan; });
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
