#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "container/data_digest.h"

// The data digest of a container, taken from its plain segments as they are
// opened. A data chunk is as long as a segment, and the data begins
// RECORDS_HEAD_SIZE bytes into the stream: so every segment holds the start
// of one chunk and the end of the chunk before. The start is hashed on the
// thread that opened the segment, while its bytes are in that core's cache;
// the few bytes of the end are hashed in order, segment after segment.
class SegmentDigest {
  public:
    explicit SegmentDigest(std::uint64_t dataSize) : digest_(dataSize) {}
    // For data whose size is learnt at its end: learnDataSize() before finish().
    SegmentDigest() = default;
    void learnDataSize(std::uint64_t dataSize) { digest_.learnTotal(dataSize); }

    // The leaf of the chunk that this plain segment begins, or nothing for a
    // last segment that holds no more than the end of the chunk before. On
    // any thread.
    [[nodiscard]] static std::optional<DataLeaf> begin(std::span<const unsigned char> segment);
    // Every segment in order: `start` is the segment, or its first
    // RECORDS_HEAD_SIZE bytes, which end the chunk that the segment before
    // began; `begun` is what begin() gave for it. The first segment's first
    // bytes are the records head.
    void add(std::span<const unsigned char> start, const std::optional<DataLeaf>& begun);
    // 32 lowercase hexadecimal digits, once every segment was added.
    std::string finish();

  private:
    DataDigest digest_;
    std::optional<DataLeaf> unfinished_;  // the chunk that the last segment began
};
