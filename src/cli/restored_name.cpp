#include "cli/restored_name.h"

#include "operations/path_parts.h"

namespace {

const std::string ADDED_EXTENSION = ".enc";

}  // namespace

std::optional<std::string> restoredName(const std::string& name) {
    std::string restored;
    if (name.starts_with(ENCRYPTED_PREFIX)) {
        restored = name.substr(ENCRYPTED_PREFIX.size());
    } else if (name.ends_with(ADDED_EXTENSION)) {
        restored = name.substr(0, name.size() - ADDED_EXTENSION.size());
    }
    if (restored.empty()) return std::nullopt;
    return restored;
}
