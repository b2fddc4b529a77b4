#include "container/segment_layout.h"

#include <algorithm>

SegmentLayout SegmentLayout::ofStream(std::uint64_t streamSize) {
    return {streamSize, std::max<std::uint64_t>(1, (streamSize + SEGMENT_SIZE - 1) / SEGMENT_SIZE)};
}

std::optional<SegmentLayout> SegmentLayout::ofPayload(std::uint64_t payloadSize) {
    const std::uint64_t segments = (payloadSize + SEALED_SEGMENT_SIZE - 1) / SEALED_SEGMENT_SIZE;
    if (segments == 0) return std::nullopt;
    // Every segment but the last is full, and the last holds at least one
    // byte unless it is the only one.
    const std::uint64_t lastSealed = payloadSize - (segments - 1) * SEALED_SEGMENT_SIZE;
    if (lastSealed < SEGMENT_TAG_SIZE || (lastSealed == SEGMENT_TAG_SIZE && segments > 1)) {
        return std::nullopt;
    }
    return SegmentLayout(payloadSize - segments * SEGMENT_TAG_SIZE, segments);
}

std::size_t SegmentLayout::plainSize(std::uint64_t index) const {
    return isLast(index) ? static_cast<std::size_t>(streamSize_ - index * SEGMENT_SIZE)
                         : SEGMENT_SIZE;
}
