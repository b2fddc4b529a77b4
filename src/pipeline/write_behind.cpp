#include "pipeline/write_behind.h"

#include <system_error>

WriteBehind::WriteBehind(ByteSink& sink) : sink_(sink) {
    try {
        thread_ = std::thread([this] { serve(); });
    } catch (const std::system_error&) {
        // No thread to spare: each write is made in the caller's time.
    }
}

WriteBehind::~WriteBehind() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void WriteBehind::waitForIdle(std::unique_lock<std::mutex>& lock) {
    changed_.wait(lock, [this] { return !busy_; });
}

bool WriteBehind::write(std::uint64_t offset, std::span<const unsigned char> bytes) {
    std::unique_lock lock(mutex_);
    waitForIdle(lock);
    if (failed_) return false;
    if (!thread_.joinable()) {
        failed_ = !sink_.writeAt(offset, bytes);
        return !failed_;
    }
    offset_ = offset;
    pending_ = bytes;
    busy_ = true;
    lock.unlock();
    changed_.notify_all();
    return true;
}

bool WriteBehind::finish() {
    std::unique_lock lock(mutex_);
    waitForIdle(lock);
    return !failed_;
}

void WriteBehind::serve() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return busy_ || stopping_; });
        if (!busy_) return;
        const std::uint64_t offset = offset_;
        const std::span<const unsigned char> bytes = pending_;
        lock.unlock();
        const bool written = sink_.writeAt(offset, bytes);
        lock.lock();
        if (!written) failed_ = true;
        busy_ = false;
        changed_.notify_all();
    }
}
