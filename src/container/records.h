#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "container/verdict.h"

// The records of an encrypted file's plain stream, in this order: FILE_MAGIC
// (int32), the password's dataDigest, the data's dataDigest, and the data
// block (its length as u64, then its bytes). Nothing follows the data.
inline constexpr std::int32_t FILE_MAGIC = 20071217;
inline constexpr std::size_t DIGEST_LENGTH = 32;
// The stream's bytes before the data's first.
inline constexpr std::size_t RECORDS_HEAD_SIZE = 4 + 2 * DIGEST_LENGTH + 8;

using RecordsHeadBytes = std::array<unsigned char, RECORDS_HEAD_SIZE>;

RecordsHeadBytes recordsHead(std::string_view passwordDigest, std::string_view dataDigest,
                             std::uint64_t dataLength);

// The records before the data, each when the stream is long enough to hold it.
// The digests are wiped when they go: the password's stands for the password
// (it is unsalted), the data's tells whether a guess of the data is right.
struct RecordsHead {
    RecordsHead() = default;
    RecordsHead(const RecordsHead&) = default;
    RecordsHead& operator=(const RecordsHead&) = default;
    ~RecordsHead();

    std::optional<std::int32_t> magic;
    std::optional<std::string> passwordDigest;
    std::optional<std::string> dataDigest;
    std::optional<std::uint64_t> dataLength;

    // The data is the last record, so its length is exactly the rest of a
    // stream of this size; anything else was altered.
    [[nodiscard]] bool dataFills(std::uint64_t streamSize) const {
        return dataLength && streamSize >= RECORDS_HEAD_SIZE &&
               *dataLength == streamSize - RECORDS_HEAD_SIZE;
    }
};

// `stream` is the stream's start: its first segment, or all of a shorter stream.
RecordsHead parseRecordsHead(std::span<const unsigned char> stream);

// The records before the data of a stream of `streamSize` bytes, in their
// order: FILE_MAGIC (else NotContainer), the password's digest against
// that of `password` (else WrongPassword), and the data's digest and a
// length that is the rest of the stream. A record missing, or a length
// that is not the rest, is Tampered. The head's password digest is wiped
// once compared: nothing needs it again.
[[nodiscard]] Verdict checkRecordsHead(RecordsHead& head, std::string_view password,
                                       std::uint64_t streamSize);
