#include "platform/open_folder_posix.h"

#include <fcntl.h>

#include "platform/folder_of.h"

int openFolderOf(const std::string& path) {
    const std::string folder = folderOf(path);
    return ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}
