#include "operations/temporary_output.h"

#include "platform/stale_temporary_files.h"

std::optional<ReplacingFile> createTemporaryOutput(const std::string& place) {
    removeStaleTemporaryFiles(place);
    return ReplacingFile::create(place);
}
