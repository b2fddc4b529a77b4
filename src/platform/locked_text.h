#pragma once

#include <span>
#include <string>
#include <string_view>

#include "platform/locked_bytes.h"

// A password, or what stands for one (its digest), held in locked memory
// that is left out of core dumps and wiped when it goes.
class LockedText {
  public:
    LockedText() = default;
    // Takes the text over: the string it came in is wiped and emptied, so
    // that the one copy left is this. Throws std::bad_alloc.
    explicit LockedText(std::string&& text);
    // Another locked copy. Throws std::bad_alloc.
    LockedText(const LockedText& other);
    LockedText& operator=(const LockedText& other);
    LockedText(LockedText&&) noexcept = default;
    LockedText& operator=(LockedText&&) noexcept = default;

    std::string_view view() const {
        return {reinterpret_cast<const char*>(bytes_.data()), bytes_.size()};
    }
    // The text's bytes, as digests and the key derivation take them.
    std::span<const unsigned char> bytes() const { return bytes_.bytes(); }
    bool empty() const { return bytes_.size() == 0; }

    // Wipes the text now, once nothing needs it any more; it is empty then.
    void wipe() { bytes_.release(); }

  private:
    LockedBytes bytes_;
};

// Whole-byte and case-sensitive, as the program compares passwords.
bool operator==(const LockedText& a, const LockedText& b);
