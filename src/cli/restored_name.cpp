/*
 * Strips from a container's name the one mark it carries: the prefix is tried first, and the
 * suffix only where the prefix is absent, so a name with both keeps its suffix.
 */
#include "cli/restored_name.h"

#include "operations/path_parts.h"

std::optional<std::string> restoredName(const std::string& name) {
    if (!name.starts_with(ENCRYPTED_PREFIX)) return nameLessSuffix(name);
    if (name.size() == ENCRYPTED_PREFIX.size()) return std::nullopt;
    return name.substr(ENCRYPTED_PREFIX.size());
}

std::optional<std::string> nameLessSuffix(const std::string& name) {
    if (!name.ends_with(ADDED_SUFFIX) || name.size() == ADDED_SUFFIX.size()) return std::nullopt;
    return name.substr(0, name.size() - ADDED_SUFFIX.size());
}
