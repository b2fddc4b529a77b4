#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

#include "platform/undumped_memory.h"

namespace {

// madvise takes whole pages: only those that lie wholly within the bytes
// are marked, so that no memory beside them goes out of a dump with them.
// The pages at either end, and all of a buffer smaller than two pages, stay
// as they were: this is for the large buffers.
void markWholePages(unsigned char* data, std::size_t size, int advice) {
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto from = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t start = (from + page - 1) / page * page;
    const std::uintptr_t end = (from + size) / page * page;
    if (end <= start) return;
    madvise(reinterpret_cast<void*>(start), end - start, advice);
}

}  // namespace

UndumpedMemory::UndumpedMemory(std::size_t size)
    : bytes_(std::make_unique_for_overwrite<unsigned char[]>(size)), size_(size) {
    markWholePages(bytes_.get(), size_, MADV_DONTDUMP);
}

UndumpedMemory::~UndumpedMemory() {
    if (bytes_) markWholePages(bytes_.get(), size_, MADV_DODUMP);
}
