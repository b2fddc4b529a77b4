#include "operations/temporary_output.h"

#include "platform/stale_temporary_files.h"

std::optional<ReplacingFile> createTemporaryOutput(const std::string& place,
                                                   const std::optional<std::string>& source) {
    removeStaleTemporaryFiles(place);
    std::optional<ReplacingFile> file = ReplacingFile::create(place);
    if (file && source && !file->carryDownloadMarkOf(*source)) return std::nullopt;
    return file;
}
