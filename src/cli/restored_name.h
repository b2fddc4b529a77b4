#pragma once

#include <optional>
#include <string>

// The name a decrypted file gets back with --restore-names: the container's
// name less the prefix 已加密_ that encrypting gave it, or else less an
// extension .enc that a user or script gave it (as in dir.tar.enc).
// Nothing for a name that has neither, or nothing left without it.
std::optional<std::string> restoredName(const std::string& name);
