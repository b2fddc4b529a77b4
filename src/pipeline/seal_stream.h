#pragma once

#include "pipeline/byte_stream.h"
#include "pipeline/data_progress.h"
#include "pipeline/operation_settings.h"
#include "pipeline/sealing.h"

class ContainerWriter;

// sealData of a stream read once, to its end: its length is learnt there, so
// the digest's leaves wait until then (see DataDigest), and a segment is
// known to be the last one when the byte after it is found not to be there.
[[nodiscard]] SealOutcome sealStream(ByteStream& input, ContainerWriter& writer,
                                     const OperationSettings& settings,
                                     const DataProgress& progress);
