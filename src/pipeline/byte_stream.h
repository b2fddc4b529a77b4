#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <system_error>

// Bytes that come once, from their start to their end, and whose length is
// known only there: a pipe's.
class ByteStream {
  public:
    virtual ~ByteStream() = default;

    // Fills the whole buffer, or as much of it as there is before the end:
    // fewer bytes than asked for only at the end. Nothing when reading fails.
    [[nodiscard]] virtual std::optional<std::size_t> read(std::span<unsigned char> buffer) = 0;
    // The system's reason for the first read that failed, where there is a
    // system under the stream.
    virtual std::error_code failure() const { return {}; }
};
