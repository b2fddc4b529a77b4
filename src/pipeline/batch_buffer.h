#pragma once

#include <cstddef>
#include <memory>
#include <span>

// Room for sealed bytes, which are always written before they are read. It
// is left as the system gives it rather than zeroed first on one thread, so
// that the threads that fill a batch take the first faults of its pages side
// by side.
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
