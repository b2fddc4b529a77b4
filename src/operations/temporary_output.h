#pragma once

#include <optional>
#include <string>

#include "platform/files.h"

// The temporary file of an output in the folder of `place`, made once the
// temporary files that killed runs of ours left in that folder are gone.
// Made from the file `source` (none for a stream), the output carries on
// the mark that Windows gives what came from the internet.
Result<ReplacingFile> createTemporaryOutput(const std::string& place,
                                            const std::optional<std::string>& source);
