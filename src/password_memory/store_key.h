#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/registry.h"

// The TextCipher key of the remembered password: exactly four decimal digits,
// kept in the registry beside the password so the program carries no key of its own.
bool isStoreKey(std::string_view text);

// The stored key, or nothing when it is missing or malformed.
std::optional<std::string> readStoreKey(Registry& registry);

// The stored key; when it is missing or malformed, a new random one, written
// first. Nothing when no key could be made or stored.
std::optional<std::string> obtainStoreKey(Registry& registry);
