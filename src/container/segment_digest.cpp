#include "container/segment_digest.h"

#include <algorithm>

#include "container/records.h"
#include "container/segment_layout.h"

static_assert(DATA_DIGEST_CHUNK == SEGMENT_SIZE);

std::optional<DataLeaf> SegmentDigest::begin(std::span<const unsigned char> segment) {
    if (segment.size() <= RECORDS_HEAD_SIZE) return std::nullopt;
    DataLeaf leaf;
    leaf.update(segment.subspan(RECORDS_HEAD_SIZE));
    return leaf;
}

void SegmentDigest::add(std::span<const unsigned char> start,
                        const std::optional<DataLeaf>& begun) {
    if (unfinished_) {
        unfinished_->update(start.first(std::min(start.size(), RECORDS_HEAD_SIZE)));
        digest_.add(*unfinished_);
    }
    unfinished_ = begun;
}

std::string SegmentDigest::finish() {
    if (unfinished_) digest_.add(*unfinished_);
    unfinished_.reset();
    return digest_.finish();
}
