#pragma once

#include <cstdint>
#include <mutex>
#include <span>

#include "container/byte_source.h"

// A sink that the threads of a pipeline write to, each segment from the
// thread that made it, one write at a time as a sink takes them. A failed
// write is sticky: every later one is skipped.
class SharedSink {
  public:
    // The sink must outlive this one.
    explicit SharedSink(ByteSink& sink) : sink_(sink) {}

    // False, and nothing written, once a write has failed.
    [[nodiscard]] bool writeAt(std::uint64_t offset, std::span<const unsigned char> bytes) {
        const std::lock_guard lock(mutex_);
        if (!failed_) failed_ = !sink_.writeAt(offset, bytes);
        return !failed_;
    }
    // Whether every write so far succeeded.
    bool written() {
        const std::lock_guard lock(mutex_);
        return !failed_;
    }

  private:
    ByteSink& sink_;
    std::mutex mutex_;
    bool failed_ = false;
};
