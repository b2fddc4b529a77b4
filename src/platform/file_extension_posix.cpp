#include "platform/file_extension.h"

std::string shellExtension(const std::string& path) {
    return ownShellExtension(path);
}
