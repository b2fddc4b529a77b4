#pragma once

#include "pipeline/batch.h"
#include "pipeline/byte_stream.h"
#include "pipeline/operation_settings.h"
#include "pipeline/seal_file.h"

class ContainerWriter;

// sealFile for data that is read once, to its end, from a stream: its length
// is learnt at the end, so the digest's leaves wait until then (see
// DataDigest), and a segment is known to be the last one when the byte
// after it is found not to be there. The writer's sink must take each
// segment at its place, as a file does: the first segment is sealed last.
// As one reader alone can take a stream in order, it is read BATCH_SEGMENTS
// at a time, and each batch sealed on several threads while the one before
// is written, rather than each thread taking the next segment as a file's
// are taken.
[[nodiscard]] SealOutcome sealStream(ByteStream& input, ContainerWriter& writer,
                                     const OperationSettings& settings);
