#include "platform/locked_text.h"

#include <sodium.h>

#include <algorithm>
#include <new>

#include "platform/secret_text.h"

namespace {

// Room for the text, or, when there is none, the text wiped all the same.
LockedBytes roomFor(std::string& text) {
    try {
        return LockedBytes(text.size());
    } catch (const std::bad_alloc&) {
        wipeSecret(text);
        throw;
    }
}

}  // namespace

LockedText::LockedText(std::string&& text) : bytes_(roomFor(text)) {
    std::copy(text.begin(), text.end(), bytes_.data());
    wipeSecret(text);
}

LockedText::LockedText(const LockedText& other) : bytes_(other.bytes_.size()) {
    std::copy(other.bytes().begin(), other.bytes().end(), bytes_.data());
}

LockedText& LockedText::operator=(const LockedText& other) {
    if (this != &other) *this = LockedText(other);
    return *this;
}

// In constant time for texts of the same length, so that the time a
// comparison takes tells nothing of where they differ.
bool operator==(const LockedText& a, const LockedText& b) {
    return a.bytes().size() == b.bytes().size() &&
           sodium_memcmp(a.bytes().data(), b.bytes().data(), a.bytes().size()) == 0;
}
