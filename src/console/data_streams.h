#pragma once

#include <cstddef>
#include <optional>
#include <span>

// Standard input and output as data, byte for byte, however they are
// redirected: a pipe, a file, a device.

// Fills the buffer from standard input, or as much of it as there is before
// its end: fewer bytes than asked for only at the end. Nothing when it
// cannot be read.
[[nodiscard]] std::optional<std::size_t> readStandardInputData(std::span<unsigned char> buffer);

// Writes the bytes to standard output and returns how many it took: fewer
// when it takes no more (its reader is gone, its disk is full).
[[nodiscard]] std::size_t writeStandardOutputData(std::span<const unsigned char> bytes);
