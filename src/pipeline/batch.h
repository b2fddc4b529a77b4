#pragma once

#include <algorithm>
#include <cstddef>

// Data from a stream, which only one reader can take in order, is read a
// batch of segments at a time and then sealed and digested side by side
// while the batch before is written. The batch bounds the memory, whatever
// the stream's length.
inline constexpr std::size_t BATCH_SEGMENTS = 16;

// One thread per segment of a batch, at most the `threads` the operation
// may use.
inline std::size_t batchThreads(std::size_t batch, std::size_t threads) {
    return std::min(batch, threads);
}
