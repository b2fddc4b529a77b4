#pragma once

#include <cstddef>
#include <cstdint>

#include "container/records.h"
#include "container/segment_layout.h"

// Where a segment's share of the data lies. Segment i holds the stream's
// bytes from i·SEGMENT_SIZE, which are the data's from there less the
// records before it; the first segment begins with the records themselves.
struct SegmentData {
    std::uint64_t offset;       // in the data, of the segment's first data byte
    std::size_t recordsBefore;  // of the segment's own bytes, those before its data
};

inline SegmentData segmentData(std::uint64_t index) {
    if (index == 0) return {0, RECORDS_HEAD_SIZE};
    return {index * SEGMENT_SIZE - RECORDS_HEAD_SIZE, 0};
}
