#include "pipeline/allocation_watch.h"

#include <atomic>
#include <cstdlib>
#include <new>

static std::atomic<std::size_t> largest{0};

std::size_t largestAllocation() {
    return largest;
}

void resetLargestAllocation() {
    largest = 0;
}

static void* watchedAllocation(std::size_t size) {
    std::size_t seen = largest;
    while (size > seen && !largest.compare_exchange_weak(seen, size)) {
    }
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}

// The nothrow forms of the standard library forward to these. The array
// forms do too, but not under AddressSanitizer, whose runtime has its own.
void* operator new(std::size_t size) {
    return watchedAllocation(size);
}

void* operator new[](std::size_t size) {
    return watchedAllocation(size);
}

void operator delete(void* memory) noexcept {
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}

void operator delete[](void* memory) noexcept {
    std::free(memory);
}

void operator delete[](void* memory, std::size_t) noexcept {
    std::free(memory);
}
