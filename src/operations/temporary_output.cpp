#include "operations/temporary_output.h"

#include "platform/stale_temporary_files.h"

Result<ReplacingFile> createTemporaryOutput(const std::string& place,
                                            const std::optional<std::string>& source) {
    removeStaleTemporaryFiles(place);
    Result<ReplacingFile> file = ReplacingFile::create(place);
    if (file && source && !file->carryDownloadMarkOf(*source)) return file->failure();
    return file;
}
