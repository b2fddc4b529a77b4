#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// Helper threads kept for a series of parallel calls, one per batch of a
// stream: starting threads for every call would cost more than the wake-up
// of kept ones. The helpers are joined when the object goes.
class ParallelWorkers {
  public:
    // `threads` counts the caller, which works in every call too. Threads
    // that the system will not start are done without, down to the caller
    // alone.
    explicit ParallelWorkers(std::size_t threads);
    ParallelWorkers(const ParallelWorkers&) = delete;
    ParallelWorkers& operator=(const ParallelWorkers&) = delete;
    ~ParallelWorkers();

    // Calls task(i) for every i in [0, count) and returns when all are done.
    // One caller at a time.
    void run(std::size_t count, const std::function<void(std::size_t)>& task);

  private:
    void serve();
    void claimTasks(const std::function<void(std::size_t)>& task, std::size_t count);

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    const std::function<void(std::size_t)>* task_ = nullptr;
    std::size_t count_ = 0;
    std::uint64_t call_ = 0;  // counts the calls, so that a helper sees each one once
    // A helper that wakes after the caller has closed its call takes no part
    // in it: the caller then only waits for those that joined in time.
    bool closed_ = true;
    std::size_t joined_ = 0;
    bool stopping_ = false;
    std::atomic<std::size_t> next_{0};
    std::vector<std::thread> helpers_;
};
