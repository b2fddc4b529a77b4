#include "platform/undumped_memory.h"

// Windows has no mark for pages to be left out of a dump: the heap's memory
// does as well as any.
UndumpedMemory::UndumpedMemory(std::size_t size)
    : bytes_(std::make_unique_for_overwrite<unsigned char[]>(size)), size_(size) {}

UndumpedMemory::~UndumpedMemory() = default;
