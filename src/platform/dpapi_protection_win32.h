#pragma once

#include "platform/secret_protection.h"

// DPAPI under the current user's credentials, never showing a prompt.
class DpapiProtection final : public SecretProtection {
  public:
    DpapiProtection();

    std::optional<std::vector<unsigned char>> protect(
        std::span<const unsigned char> secret) override;
    std::optional<std::vector<unsigned char>> unprotect(
        std::span<const unsigned char> sealed) override;
    bool isSealed(std::span<const unsigned char> bytes) override;
};
