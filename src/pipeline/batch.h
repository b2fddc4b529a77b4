#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>

// An encryption reads, seals and digests segments a batch at a time, side
// by side, while the batch before is written; a decryption opens as many at
// once, one on each thread. The batch bounds the memory of a whole
// operation, whatever the file's size.
inline constexpr std::size_t BATCH_SEGMENTS = 16;

// The segments of the largest batch of a stream of this many: a small file
// takes small buffers.
inline std::size_t batchSegments(std::uint64_t segments) {
    return static_cast<std::size_t>(std::min<std::uint64_t>(BATCH_SEGMENTS, segments));
}

// One thread per segment of a batch, at most the `threads` the operation
// may use.
inline std::size_t batchThreads(std::size_t batch, std::size_t threads) {
    return std::min(batch, threads);
}

// Told how many bytes of the data are done, as often as a batch is.
using DataProgress = std::function<void(std::uint64_t done)>;
