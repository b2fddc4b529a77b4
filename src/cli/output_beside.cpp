#include "cli/output_beside.h"

#include "operations/path_parts.h"
#include "platform/path_separator.h"

// Not directoryPart + separator + name: the directory part of /a.txt is
// empty, which would put the output in the current folder instead of /.
std::string outputBeside(const std::string& input, const std::string& name) {
    return folderPrefix(input) + name;
}

std::string outputInFolder(const std::string& folder, const std::string& name) {
    if (!folder.empty() && isPathSeparator(folder.back())) return folder + name;
    return folder + PATH_SEPARATOR + name;
}
