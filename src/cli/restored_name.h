#pragma once

#include <optional>
#include <string>

// The suffix that encrypt --suffix puts after a file's name, X.enc, as users
// and scripts name what they seal (dir.tar.enc).
inline const std::string ADDED_SUFFIX = ".enc";

// The name a decrypted file gets back with --restore-names: the container's
// name less the prefix 已加密_ that encrypting gave it, or else less the
// suffix .enc. Nothing for a name that has neither, or nothing left
// without it.
std::optional<std::string> restoredName(const std::string& name);

// The name a decrypted file gets with --suffix: the container's name less
// .enc; nothing for a name without it, or nothing left without it.
std::optional<std::string> nameLessSuffix(const std::string& name);
