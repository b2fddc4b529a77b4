#include "platform/locked_bytes.h"

#include <sodium.h>

#include <new>
#include <utility>

LockedBytes::LockedBytes(std::size_t size) : size_(size) {
    if (size == 0) return;
    // sodium_malloc needs the page size and canary that sodium_init sets.
    if (sodium_init() < 0) throw std::bad_alloc();
    bytes_ = static_cast<unsigned char*>(sodium_malloc(size));
    if (bytes_ == nullptr) throw std::bad_alloc();
}

LockedBytes::LockedBytes(LockedBytes&& other) noexcept
    : bytes_(std::exchange(other.bytes_, nullptr)), size_(std::exchange(other.size_, 0)) {}

LockedBytes& LockedBytes::operator=(LockedBytes&& other) noexcept {
    if (this != &other) {
        release();
        bytes_ = std::exchange(other.bytes_, nullptr);
        size_ = std::exchange(other.size_, 0);
    }
    return *this;
}

// sodium_free wipes the pages as it unlocks them.
void LockedBytes::release() {
    sodium_free(bytes_);
    bytes_ = nullptr;
    size_ = 0;
}
