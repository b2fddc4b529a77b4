#include "platform/open_folder_posix.h"

#include <fcntl.h>

#include <cerrno>

#include "platform/folder_of.h"

std::string folderPathOf(const std::string& path) {
    const std::string folder = folderOf(path);
    return folder.empty() ? "." : folder;
}

int openFolderOf(const std::string& path) {
    return ::open(folderPathOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

int holdFolderOf(const std::string& path) {
    const int folder = openFolderOf(path);
    if (folder >= 0 || errno != EACCES) return folder;
    return ::open(folderPathOf(path).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
}
