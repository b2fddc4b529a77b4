#pragma once

#include <cstddef>
#include <cstdint>

// The records of an encrypted file's plain stream, in this order: FILE_MAGIC
// (int32), the password's dataDigest, the data's dataDigest, the data block.
inline constexpr std::int32_t FILE_MAGIC = 20071217;
inline constexpr std::size_t DIGEST_LENGTH = 32;
