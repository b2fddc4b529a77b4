#pragma once

#include "container/byte_source.h"
#include "container/container_reader.h"
#include "container/records.h"
#include "container/verdict.h"
#include "pipeline/batch.h"
#include "pipeline/operation_settings.h"

struct OpenedData {
    Verdict verdict;  // Sound, Tampered or Unreadable
    bool written;     // the sink took every byte of the data
};

// How the data reaches a sink. As opened: each segment's bytes as soon as
// its thread has opened it, at their offset, in whatever order (a file). In
// order: each thread waits for the segments before its own to be written
// (a pipe); a segment that fails stops the writes before its own.
enum class SinkOrder { AsOpened, InOrder };

// Opens every segment of an encrypted file whose records head was checked
// (checkRecordsHead), digests the data, and writes it to the sink on the
// way when there is one. Sound when every segment authenticates and the
// digest is the one the head holds. A sink that fails is left behind and
// the check goes on. Each thread holds one segment at a time, in buffers of
// its own that it reuses for the next; without a sink no plain byte leaves
// them.
[[nodiscard]] OpenedData openData(const ContainerReader& reader, const RecordsHead& head,
                                  ByteSink* sink, const OperationSettings& settings,
                                  const DataProgress& progress,
                                  SinkOrder order = SinkOrder::AsOpened);
