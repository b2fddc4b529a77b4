#include "cli/folder_sealing.h"

#include "cli/shell_words.h"
#include "operations/path_parts.h"
#include "platform/path_separator.h"

namespace {

// The folder as named, without the separators that end it (as a shell's
// completion leaves one), so that its output has its name.
std::string withoutEndingSeparators(std::string folder) {
    while (folder.size() > 1 && isPathSeparator(folder.back())) folder.pop_back();
    return folder;
}

}  // namespace

std::string folderSealingLine(const std::string& folder) {
    const std::string named = withoutEndingSeparators(folder);
    const std::string name = fileNamePart(named);
    // A root ("/", "C:\", "C:") has no name either.
    const bool nameless = name.empty() || name == "." || name == ".." || name.ends_with(":");
    // A name that begins with "-" would be taken for an option, by tar and
    // by morvane-cli.
    const std::string given =
        named.starts_with("-") ? std::string(".") + PATH_SEPARATOR + named : named;
    const std::string input = nameless ? "DIR" : shellWord(given);
    const std::string output = nameless ? "DIR.tar.enc" : shellWord(given + ".tar.enc");
    return std::string(TAR_TO_STANDARD_OUTPUT) + " " + input + " | morvane-cli encrypt - -o " +
           output;
}
