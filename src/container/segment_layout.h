#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "container/header.h"

inline constexpr std::size_t SEGMENT_SIZE = std::size_t{1} << 20;
inline constexpr std::size_t SEGMENT_TAG_SIZE = 16;
inline constexpr std::size_t SEALED_SEGMENT_SIZE = SEGMENT_SIZE + SEGMENT_TAG_SIZE;

// How a plain stream is cut into segments and where each lies in the file:
// every segment holds SEGMENT_SIZE bytes but the last, which holds the rest,
// and only an empty stream has an empty segment, its only one.
class SegmentLayout {
  public:
    static SegmentLayout ofStream(std::uint64_t streamSize);
    // The layout of a file whose segments take this many bytes after the
    // header, or nothing when no writer makes a payload of that size: it
    // was cut short or extended.
    static std::optional<SegmentLayout> ofPayload(std::uint64_t payloadSize);

    std::uint64_t streamSize() const { return streamSize_; }
    std::uint64_t segments() const { return segments_; }
    bool isLast(std::uint64_t index) const { return index + 1 == segments_; }
    std::size_t plainSize(std::uint64_t index) const;
    std::size_t sealedSize(std::uint64_t index) const {
        return plainSize(index) + SEGMENT_TAG_SIZE;
    }
    // The plain bytes of `count` segments from `first` on, end to end.
    std::size_t plainSize(std::uint64_t first, std::size_t count) const {
        return (count - 1) * SEGMENT_SIZE + plainSize(first + count - 1);
    }
    // Where segment `index` lies in the file, whatever the stream's length.
    static std::uint64_t fileOffset(std::uint64_t index) {
        return HEADER_SIZE + index * SEALED_SEGMENT_SIZE;
    }
    std::uint64_t fileSize() const { return fileOffset(segments_ - 1) + sealedSize(segments_ - 1); }

  private:
    SegmentLayout(std::uint64_t streamSize, std::uint64_t segments)
        : streamSize_(streamSize), segments_(segments) {}
    std::uint64_t streamSize_;
    std::uint64_t segments_;
};
