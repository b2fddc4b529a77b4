#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "container/byte_source.h"
#include "container/verdict.h"

// The 88 bytes that open a container of version 1; docs/FORMAT.md gives each.
inline constexpr std::size_t HEADER_SIZE = 88;
inline constexpr std::size_t SALT_SIZE = 16;
inline constexpr std::size_t NONCE_PREFIX_SIZE = 15;
inline constexpr std::size_t HEADER_MAC_SIZE = 32;
// The header's bytes before its MAC, which the MAC covers.
inline constexpr std::size_t HEADER_SIGNED_SIZE = HEADER_SIZE - HEADER_MAC_SIZE;

using Header = std::array<unsigned char, HEADER_SIZE>;

// Argon2id cost of a new container. Readers take the cost from the header.
struct KdfCost {
    std::uint64_t opslimit;
    std::size_t memlimit;
    static KdfCost standard();  // about a second on a desktop
    static KdfCost cheapest();  // for tests only
    friend bool operator==(const KdfCost&, const KdfCost&) = default;
};

// A reader takes the cost from the file, so it refuses any cost that no
// writer of ours makes rather than let a file choose what it spends.
[[nodiscard]] bool withinReaderBounds(KdfCost cost);

// The header of a new container: this cost, a fresh random salt and nonce
// prefix, and a MAC still to be signed. Nothing when the cost is one that
// a reader would refuse.
[[nodiscard]] std::optional<Header> newHeader(KdfCost cost);

// True for a header that a reader of ours takes: magic, version, segment
// size and a cost within the bounds. The MAC is not looked at here.
[[nodiscard]] bool isReadableHeader(const Header& header);

// Reads the header that the source begins with into `header`: Sound when
// it is one that a reader takes, NotContainer when the source is too short
// for one or begins with another, Unreadable when it cannot be read. No key
// is derived, so what a file is can be told before a password is asked for.
[[nodiscard]] Verdict readHeader(const ByteSource& source, Header& header);

KdfCost headerCost(const Header& header);
std::span<const unsigned char, SALT_SIZE> headerSalt(const Header& header);
std::span<const unsigned char, NONCE_PREFIX_SIZE> headerNoncePrefix(const Header& header);
