#pragma once

#include <sodium.h>

#include <string>

// Wipes a secret held in a string when the scope ends.
class WipeOnExit {
  public:
    explicit WipeOnExit(std::string& secret) : secret_(secret) {}
    WipeOnExit(const WipeOnExit&) = delete;
    WipeOnExit& operator=(const WipeOnExit&) = delete;
    ~WipeOnExit() { sodium_memzero(secret_.data(), secret_.size()); }

  private:
    std::string& secret_;
};
