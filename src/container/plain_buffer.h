#pragma once

#include <cstddef>
#include <span>

#include "platform/secret_text.h"
#include "platform/undumped_memory.h"

// Room for plaintext, which may hold the password's digest as well, kept
// out of core dumps and wiped when it goes, once for all the segments that
// passed through it.
class PlainBuffer {
  public:
    explicit PlainBuffer(std::size_t size) : memory_(size) {}
    PlainBuffer(const PlainBuffer&) = delete;
    PlainBuffer& operator=(const PlainBuffer&) = delete;
    ~PlainBuffer() { wipeSecret(bytes()); }

    unsigned char* data() { return memory_.data(); }
    std::span<unsigned char> bytes() { return {memory_.data(), memory_.size()}; }

  private:
    UndumpedMemory memory_;
};
