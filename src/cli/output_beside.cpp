#include "cli/output_beside.h"

#include "operations/path_parts.h"

// Not directoryPart + separator + name: the directory part of /a.txt is
// empty, which would put the output in the current folder instead of /.
std::string outputBeside(const std::string& input, const std::string& name) {
    return folderPrefix(input) + name;
}
