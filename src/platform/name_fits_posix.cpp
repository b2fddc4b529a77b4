#include "platform/name_fits_posix.h"

#include <unistd.h>

#include <algorithm>

#include "platform/folder_of.h"
#include "platform/name_fits.h"
#include "platform/open_folder_posix.h"
#include "platform/temporary_name.h"

bool nameFitsIn(int folder, std::size_t nameBytes) {
    const long longest = fpathconf(folder, _PC_NAME_MAX);
    return longest < 0 || nameBytes <= static_cast<std::size_t>(longest);
}

// A folder that cannot be looked at says nothing: what is wrong with it is
// found when the output is made there.
bool nameFitsItsFolder(const std::string& path) {
    const int folder = holdFolderOf(path);
    if (folder < 0) return true;
    const std::size_t name = path.size() - folderOf(path).size();
    const std::size_t temporary = temporaryFileName(static_cast<unsigned long>(getpid()), 0).size();
    const bool fits = nameFitsIn(folder, std::max(name, temporary));
    close(folder);
    return fits;
}
