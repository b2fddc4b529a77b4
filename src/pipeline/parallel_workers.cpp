#include "pipeline/parallel_workers.h"

#include <system_error>

ParallelWorkers::ParallelWorkers(std::size_t threads) {
    try {
        for (std::size_t t = 1; t < threads; ++t) helpers_.emplace_back([this] { serve(); });
    } catch (const std::system_error&) {
        // Fewer helpers: the calls take longer, and still all get done.
    }
}

ParallelWorkers::~ParallelWorkers() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& helper : helpers_) helper.join();
}

void ParallelWorkers::claimTasks(const std::function<void(std::size_t)>& task, std::size_t count) {
    for (std::size_t i = next_++; i < count; i = next_++) task(i);
}

void ParallelWorkers::run(std::size_t count, const std::function<void(std::size_t)>& task) {
    if (helpers_.empty() || count < 2) {
        for (std::size_t i = 0; i < count; ++i) task(i);
        return;
    }
    {
        const std::lock_guard lock(mutex_);
        task_ = &task;
        count_ = count;
        next_ = 0;
        closed_ = false;
        ++call_;
    }
    wake_.notify_all();
    claimTasks(task, count);
    std::unique_lock lock(mutex_);
    closed_ = true;
    done_.wait(lock, [this] { return joined_ == 0; });
}

void ParallelWorkers::serve() {
    std::uint64_t seen = 0;
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || call_ != seen; });
        if (stopping_) return;
        seen = call_;
        if (closed_) continue;
        ++joined_;
        const std::function<void(std::size_t)>& task = *task_;
        const std::size_t count = count_;
        lock.unlock();
        claimTasks(task, count);
        lock.lock();
        if (--joined_ == 0 && closed_) done_.notify_one();
    }
}
