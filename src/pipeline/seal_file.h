#pragma once

#include "pipeline/batch.h"
#include "pipeline/operation_settings.h"

class ContainerWriter;
class InputFile;

enum class SealOutcome { Sealed, InputFailed, OutputFailed };

// Writes an encrypted file's records as the container's segments: FILE_MAGIC,
// the password's digest, the data's digest and the data, all the input's
// bytes. The input is read once, from start to end: the first segment, which
// holds the data's digest, is sealed last, once the digest is known. Each
// segment is read, sealed and hashed on one thread while its bytes are in
// that core's cache. InputFailed when the input cannot be read to its end or
// is not the version it was when opened by the time its last byte is read:
// what is sealed is one version of the file, or nothing.
[[nodiscard]] SealOutcome sealFile(const InputFile& input, ContainerWriter& writer,
                                   const OperationSettings& settings, const DataProgress& progress);
