#pragma once

#include <memory>
#include <string_view>

#include "container/header.h"
#include "container/keys.h"

// A container's keys derived ahead of the time they are used, with the
// header they were derived for: a new container's, with a fresh salt and
// nonce prefix of its own and its MAC still to be signed, or an existing
// container's as it was read. Held in locked memory like any keys.
struct DerivedKeys {
    Header header{};
    ContainerKeys keys;
};

// The keys of `header` under the password, or nothing when the key
// derivation has no memory.
[[nodiscard]] std::unique_ptr<DerivedKeys> deriveAhead(std::string_view password,
                                                       const Header& header);
