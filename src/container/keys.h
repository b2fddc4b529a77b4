#pragma once

#include <string_view>

#include "container/header.h"
#include "container/secret_key.h"

// The two keys of one container, both from the master key that Argon2id
// derives from the password and the header's salt and cost.
struct ContainerKeys {
    SecretKey payload;  // seals the segments
    SecretKey header;   // signs the header
};

// False when the key derivation cannot run: no memory for it.
[[nodiscard]] bool deriveKeys(std::string_view password, const Header& header, ContainerKeys& keys);
// Keys derived before, taken into another container's own: a key stays
// where it is made, as a cipher keeps a reference to it.
void copyKeys(const ContainerKeys& from, ContainerKeys& to);

void signHeader(Header& header, const SecretKey& headerKey);
// Compared in constant time. A wrong password and an altered header both fail.
[[nodiscard]] bool headerIsAuthentic(const Header& header, const SecretKey& headerKey);
