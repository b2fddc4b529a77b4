#include <unistd.h>

#include <algorithm>

#include "platform/folder_of.h"
#include "platform/name_fits.h"
#include "platform/open_folder_posix.h"
#include "platform/temporary_name.h"

// A folder that cannot be looked at says nothing: what is wrong with it is
// found when the output is made there.
bool nameFitsItsFolder(const std::string& path) {
    const long longest = pathconf(folderPathOf(path).c_str(), _PC_NAME_MAX);
    if (longest < 0) return true;
    const std::size_t name = path.size() - folderOf(path).size();
    const std::size_t temporary = temporaryFileName(static_cast<unsigned long>(getpid()), 0).size();
    return std::max(name, temporary) <= static_cast<std::size_t>(longest);
}
