#pragma once

#include <optional>
#include <span>
#include <vector>

// Seals a secret so that only the current user on this machine can open it
// again. Either call gives nothing when the platform refuses.
class SecretProtection {
  public:
    virtual ~SecretProtection() = default;

    virtual std::optional<std::vector<unsigned char>> protect(
        std::span<const unsigned char> secret) = 0;
    // Nothing as well when the bytes were not sealed by protect.
    virtual std::optional<std::vector<unsigned char>> unprotect(
        std::span<const unsigned char> sealed) = 0;
    // Whether the bytes have the form of a sealed secret, whoever sealed it:
    // true also for one that this user cannot open.
    virtual bool isSealed(std::span<const unsigned char> bytes) = 0;
};
