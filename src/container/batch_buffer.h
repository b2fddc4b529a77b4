#pragma once

#include <cstddef>
#include <memory>
#include <span>

#include "platform/secret_text.h"

// Room for bytes that are always written before they are read. It is left as
// the system gives it rather than zeroed first on one thread, so that the
// threads that fill a batch take the first faults of its pages side by side.
class BatchBuffer {
  public:
    explicit BatchBuffer(std::size_t size)
        : bytes_(std::make_unique_for_overwrite<unsigned char[]>(size)), size_(size) {}

    unsigned char* data() { return bytes_.get(); }
    std::span<unsigned char> bytes() { return {bytes_.get(), size_}; }

  private:
    std::unique_ptr<unsigned char[]> bytes_;
    std::size_t size_;
};

// Room for plaintext, which may hold the password's digest as well: wiped
// when it goes, once for all the batches that passed through it.
class PlainBuffer : public BatchBuffer {
  public:
    using BatchBuffer::BatchBuffer;
    PlainBuffer(const PlainBuffer&) = delete;
    PlainBuffer& operator=(const PlainBuffer&) = delete;
    ~PlainBuffer() { wipeSecret(bytes()); }
};
