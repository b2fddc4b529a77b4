#pragma once

#include <string>

#include "container/batch.h"
#include "container/container_reader.h"
#include "container/records.h"

class ReplacingFile;

// The records before the data, from the container's first segment.
[[nodiscard]] SegmentRead readRecordsHead(const ContainerReader& reader, RecordsHead& head);

enum class DataCheck { Sound, Tampered, Unreadable };

struct OpenedData {
    DataCheck check;
    bool written;  // the sink took every byte of the data
};

// Opens every segment of an encrypted file whose records head was read and
// checked (its data fills the stream), digests the data, and writes it to
// the sink on the way when there is one. Sound when every segment
// authenticates and the digest is the one the head holds. A sink that fails
// is left behind and the check goes on. Each thread holds one segment at a
// time, in buffers of its own that it reuses for the next; without a sink
// no plain byte leaves them.
[[nodiscard]] OpenedData openData(const ContainerReader& reader, const RecordsHead& head,
                                  ReplacingFile* sink, const DataProgress& progress);
