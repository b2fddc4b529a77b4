#pragma once

#include <cstddef>
#include <memory>
#include <utility>

// Memory for the large buffers that plaintext and sealed segments flow
// through, left out of a core dump should one be written all the same
// (refuseMemoryDumps is the first line). On Linux the whole pages within it
// are marked MADV_DONTDUMP while it lives, and the mark taken off again
// before it is freed: the mark is the pages', and the heap would otherwise
// hand them, still marked, to whatever it places there next. Elsewhere it is
// ordinary memory. Left as the system gives it: every byte is written
// before it is read, so that the threads that fill it take the first
// faults of its pages side by side. Throws std::bad_alloc.
class UndumpedMemory {
  public:
    UndumpedMemory() = default;  // none at all
    explicit UndumpedMemory(std::size_t size);
    UndumpedMemory(UndumpedMemory&& other) noexcept
        : bytes_(std::move(other.bytes_)), size_(std::exchange(other.size_, 0)) {}
    UndumpedMemory& operator=(UndumpedMemory&& other) noexcept {
        std::swap(bytes_, other.bytes_);
        std::swap(size_, other.size_);
        return *this;
    }
    ~UndumpedMemory();

    unsigned char* data() const { return bytes_.get(); }
    std::size_t size() const { return size_; }

  private:
    std::unique_ptr<unsigned char[]> bytes_;
    std::size_t size_ = 0;
};
