#pragma once

#include <cstddef>
#include <memory>
#include <span>

#include "platform/core_dumps.h"
#include "platform/secret_text.h"

// Room for plaintext, which may hold the password's digest as well: wiped
// when it goes, once for all the segments that passed through it. It is
// left as the system gives it rather than zeroed first, as every byte is
// written before it is read, so that the threads that fill it take the
// first faults of its pages side by side.
class PlainBuffer {
  public:
    explicit PlainBuffer(std::size_t size)
        : bytes_(std::make_unique_for_overwrite<unsigned char[]>(size)), size_(size) {
        leaveOutOfDumps(bytes_.get(), size_);
    }
    PlainBuffer(const PlainBuffer&) = delete;
    PlainBuffer& operator=(const PlainBuffer&) = delete;
    ~PlainBuffer() { wipeSecret(bytes()); }

    unsigned char* data() { return bytes_.get(); }
    std::span<unsigned char> bytes() { return {bytes_.get(), size_}; }

  private:
    std::unique_ptr<unsigned char[]> bytes_;
    std::size_t size_;
};
