#pragma once

#include "pipeline/data_progress.h"
#include "pipeline/operation_settings.h"
#include "pipeline/sealing.h"

class ContainerWriter;
class InputFile;

// sealData of all the input file's bytes, read at their offsets on several
// threads at once. InputFailed too when the file is not the version it was
// when opened by the time its last byte is read.
[[nodiscard]] SealOutcome sealFile(const InputFile& input, ContainerWriter& writer,
                                   const OperationSettings& settings, const DataProgress& progress);
