#pragma once

#include <cstddef>
#include <span>

// Bytes in one of libsodium's guarded allocations: pages of their own, locked
// so that they are never written to swap, left out of core dumps, between
// guard pages, and wiped when they are given back. A lock that the system
// refuses (over RLIMIT_MEMLOCK, or a Windows working set too small) leaves
// the rest as it is: the bytes still stay out of core dumps and are still
// wiped, which is better than no secret at all. Each allocation takes a few
// pages: for keys and passwords, never for data.
class LockedBytes {
  public:
    LockedBytes() = default;
    // Throws std::bad_alloc when there is no memory for it. No size, no
    // allocation.
    explicit LockedBytes(std::size_t size);
    LockedBytes(LockedBytes&& other) noexcept;
    LockedBytes& operator=(LockedBytes&& other) noexcept;
    ~LockedBytes() { release(); }

    unsigned char* data() { return bytes_; }
    const unsigned char* data() const { return bytes_; }
    std::size_t size() const { return size_; }
    std::span<const unsigned char> bytes() const { return {bytes_, size_}; }

    // Wipes the bytes and gives their pages back now, rather than when this
    // goes; none are left.
    void release();

  private:
    unsigned char* bytes_ = nullptr;
    std::size_t size_ = 0;
};
