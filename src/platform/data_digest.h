#pragma once

#include <span>
#include <string>

// 32 lowercase hex digits of a 16-byte BLAKE2b tree digest of the bytes,
// computed over 1 MiB chunks in parallel. See docs/FORMAT.md.
std::string dataDigest(std::span<const unsigned char> bytes);
