#include "operations/freed_block_keeper.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// Every block starts with where its allocation began and how long the block
// is, so that a delete that is not told the size can still keep it whole.
struct Prefix {
    void* allocation;
    std::size_t size;
};
static_assert(sizeof(Prefix) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);

struct KeptBlock {
    const unsigned char* bytes;
    std::size_t size;
};

// Far more than one operation frees; a fixed array, as the keeper must not
// allocate through the operator it replaces.
constexpr std::size_t KEPT_LIMIT = 1 << 16;
KeptBlock kept[KEPT_LIMIT];
std::size_t keptCount = 0;
bool keeping = false;
bool overflow = false;
std::atomic_flag busy = ATOMIC_FLAG_INIT;

class Guard {
  public:
    Guard() {
        while (busy.test_and_set(std::memory_order_acquire)) {
        }
    }
    ~Guard() { busy.clear(std::memory_order_release); }
};

// Every block is handed out filled, so that whatever a freed block holds
// was put there by whoever had it, and none of it by someone who gave the
// same memory back before.
constexpr unsigned char FILL = 0xA5;

void* allocateOrNull(std::size_t size, std::size_t alignment) noexcept {
    alignment = std::max<std::size_t>(alignment, __STDCPP_DEFAULT_NEW_ALIGNMENT__);
    const std::size_t slack = alignment > __STDCPP_DEFAULT_NEW_ALIGNMENT__ ? alignment : 0;
    void* allocation = std::malloc(__STDCPP_DEFAULT_NEW_ALIGNMENT__ + slack + size);
    if (allocation == nullptr) return nullptr;
    const auto start =
        reinterpret_cast<std::uintptr_t>(allocation) + __STDCPP_DEFAULT_NEW_ALIGNMENT__;
    auto* block = reinterpret_cast<unsigned char*>((start + alignment - 1) / alignment * alignment);
    reinterpret_cast<Prefix*>(block)[-1] = {allocation, size};
    std::memset(block, FILL, size);
    return block;
}

void* allocate(std::size_t size, std::size_t alignment) {
    if (void* block = allocateOrNull(size, alignment)) return block;
    throw std::bad_alloc();
}

void release(void* block) {
    if (block == nullptr) return;
    const Prefix prefix = static_cast<Prefix*>(block)[-1];
    {
        const Guard guard;
        if (keeping && keptCount < KEPT_LIMIT) {
            kept[keptCount++] = {static_cast<unsigned char*>(block), prefix.size};
            return;
        }
        if (keeping) overflow = true;
    }
    std::free(prefix.allocation);
}

}  // namespace

FreedBlockKeeper::FreedBlockKeeper() {
    const Guard guard;
    keeping = true;
}

FreedBlockKeeper::~FreedBlockKeeper() {
    stop();
    const Guard guard;
    for (std::size_t i = 0; i < keptCount; ++i) {
        std::free(reinterpret_cast<const Prefix*>(kept[i].bytes)[-1].allocation);
    }
    keptCount = 0;
    overflow = false;
}

void FreedBlockKeeper::stop() {
    const Guard guard;
    keeping = false;
}

bool FreedBlockKeeper::overflowed() const {
    const Guard guard;
    return overflow;
}

std::size_t FreedBlockKeeper::blocksHolding(std::span<const unsigned char> bytes) const {
    const Guard guard;
    return static_cast<std::size_t>(
        std::count_if(kept, kept + keptCount, [bytes](const KeptBlock& block) {
            const unsigned char* end = block.bytes + block.size;
            return std::search(block.bytes, end, bytes.begin(), bytes.end()) != end;
        }));
}

// Every form is replaced: the standard library's own forward to these, but a
// sanitizer's runtime brings its own of each, which would not know the prefix.
void* operator new(std::size_t size) {
    return allocate(size, __STDCPP_DEFAULT_NEW_ALIGNMENT__);
}
void* operator new[](std::size_t size) {
    return allocate(size, __STDCPP_DEFAULT_NEW_ALIGNMENT__);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    return allocate(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return allocate(size, static_cast<std::size_t>(alignment));
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return allocateOrNull(size, __STDCPP_DEFAULT_NEW_ALIGNMENT__);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return allocateOrNull(size, __STDCPP_DEFAULT_NEW_ALIGNMENT__);
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return allocateOrNull(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return allocateOrNull(size, static_cast<std::size_t>(alignment));
}

void operator delete(void* block) noexcept {
    release(block);
}
void operator delete[](void* block) noexcept {
    release(block);
}
void operator delete(void* block, std::size_t) noexcept {
    release(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    release(block);
}
void operator delete(void* block, std::align_val_t) noexcept {
    release(block);
}
void operator delete[](void* block, std::align_val_t) noexcept {
    release(block);
}
void operator delete(void* block, std::size_t, std::align_val_t) noexcept {
    release(block);
}
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept {
    release(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept {
    release(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept {
    release(block);
}
void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept {
    release(block);
}
void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept {
    release(block);
}
