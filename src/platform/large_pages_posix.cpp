#include <sys/mman.h>

#include <cstdint>

#include "large_pages.h"

void preferLargePages(std::span<unsigned char> buffer) {
    // Transparent huge pages are 2 MiB on x86-64 and only whole ones are
    // backed: the advice covers the aligned part inside the buffer.
    constexpr std::uintptr_t LARGE_PAGE = std::uintptr_t{2} << 20;
    const auto start = reinterpret_cast<std::uintptr_t>(buffer.data());
    const std::uintptr_t first = (start + LARGE_PAGE - 1) & ~(LARGE_PAGE - 1);
    const std::uintptr_t end = (start + buffer.size()) & ~(LARGE_PAGE - 1);
    // Only advice: a system without them leaves the buffer as it is.
    if (end > first) (void)madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
}
