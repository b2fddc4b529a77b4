#pragma once

#include <cstdint>
#include <span>
#include <system_error>

// Where the format core reads a container's bytes from: a file, or memory.
// The core reads at offsets, so that segments are read in any order and on
// several threads at once.
class ByteSource {
  public:
    virtual ~ByteSource() = default;

    virtual std::uint64_t size() const = 0;
    // Fills the whole buffer from the bytes at the offset, or fails. Safe on
    // several threads at once.
    [[nodiscard]] virtual bool readAt(std::uint64_t offset,
                                      std::span<unsigned char> buffer) const = 0;
};

// Where a container's bytes go, each at its offset in whatever order they
// are made. From one thread at a time.
class ByteSink {
  public:
    virtual ~ByteSink() = default;

    [[nodiscard]] virtual bool writeAt(std::uint64_t offset,
                                       std::span<const unsigned char> bytes) = 0;
    // The system's reason for the first write that failed, where there is
    // a system under the sink.
    virtual std::error_code failure() const { return {}; }
};
