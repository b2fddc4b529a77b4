#pragma once

#include "container/byte_source.h"
#include "container/container_reader.h"
#include "container/records.h"
#include "container/verdict.h"
#include "pipeline/data_progress.h"
#include "pipeline/operation_settings.h"
#include "pipeline/sink_order.h"

struct OpenedData {
    Verdict verdict;       // Sound, Tampered or Unreadable
    bool written;          // the sink took every byte of the data
    bool stopped = false;  // the settings' stop was asked for: no verdict
};

// Opens every segment of an encrypted file whose records head was checked
// (checkRecordsHead), digests the data, and writes it to the sink on the
// way when there is one. Sound when every segment authenticates and the
// digest is the one the head holds. A sink that fails is left behind and
// the check goes on; but a sink that takes the data in order, a stream,
// stops the reading at its first failed write, with the verdict Sound as
// far as it was read and `written` false. Each thread holds one segment at a time, in buffers of
// its own that it reuses for the next; without a sink no plain byte leaves
// them.
[[nodiscard]] OpenedData openData(const ContainerReader& reader, const RecordsHead& head,
                                  ByteSink* sink, const OperationSettings& settings,
                                  const DataProgress& progress,
                                  SinkOrder order = SinkOrder::AsMade);
