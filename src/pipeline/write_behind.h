#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <span>
#include <thread>

#include "container/byte_source.h"

// Writes one batch of bytes on a thread of its own while the caller makes
// the next: writing is the one stage that cannot be spread over cores, so
// the rest hides behind it. A failed write is sticky: every later one is
// skipped, and finish() tells.
class WriteBehind {
  public:
    explicit WriteBehind(ByteSink& sink);
    WriteBehind(const WriteBehind&) = delete;
    WriteBehind& operator=(const WriteBehind&) = delete;
    ~WriteBehind();

    // Waits for the write before, then starts this one. The bytes must stay
    // as they are until the next call of write() or finish(). False, and
    // nothing started, once a write has failed.
    [[nodiscard]] bool write(std::uint64_t offset, std::span<const unsigned char> bytes);
    // Waits for the last write; true when every write succeeded.
    [[nodiscard]] bool finish();

  private:
    void serve();
    void waitForIdle(std::unique_lock<std::mutex>& lock);

    ByteSink& sink_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::uint64_t offset_ = 0;
    std::span<const unsigned char> pending_;
    bool busy_ = false;
    bool failed_ = false;
    bool stopping_ = false;
    std::thread thread_;  // none when it could not be started: writes then wait
};
