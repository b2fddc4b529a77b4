#pragma once

#include <algorithm>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/secret_protection.h"

// Stands in for DPAPI: a sealed secret is a marker, the secret's bytes
// inverted and a check byte, so a test can tell sealed bytes from plain ones,
// and only intact sealed bytes unseal. It can be made to refuse, as DPAPI may.
class ReversibleProtection : public SecretProtection {
  public:
    static constexpr std::string_view MARKER = "sealed:";
    bool refuse = false;
    int protectCalls = 0;

    static std::vector<unsigned char> seal(std::span<const unsigned char> secret) {
        std::vector<unsigned char> sealed(MARKER.begin(), MARKER.end());
        for (unsigned char b : secret) sealed.push_back(static_cast<unsigned char>(~b));
        sealed.push_back(check(secret));
        return sealed;
    }

    std::optional<std::vector<unsigned char>> protect(
        std::span<const unsigned char> secret) override {
        ++protectCalls;
        if (refuse) return std::nullopt;
        return seal(secret);
    }
    std::optional<std::vector<unsigned char>> unprotect(
        std::span<const unsigned char> sealed) override {
        if (refuse || !isSealed(sealed) || sealed.size() == MARKER.size()) return std::nullopt;
        std::vector<unsigned char> secret;
        for (unsigned char b : sealed.subspan(MARKER.size(), sealed.size() - MARKER.size() - 1)) {
            secret.push_back(static_cast<unsigned char>(~b));
        }
        if (check(secret) != sealed.back()) return std::nullopt;
        return secret;
    }
    bool isSealed(std::span<const unsigned char> bytes) override {
        return bytes.size() >= MARKER.size() &&
               std::equal(MARKER.begin(), MARKER.end(), bytes.begin());
    }

  private:
    static unsigned char check(std::span<const unsigned char> secret) {
        unsigned char sum = 0x5A;
        for (unsigned char b : secret) sum ^= b;
        return sum;
    }
};
