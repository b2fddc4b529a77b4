#include "container/header.h"

#include <sodium.h>

#include <algorithm>

#include "container/little_endian.h"
#include "container/segment_layout.h"

namespace {

constexpr std::array<unsigned char, 8> MAGIC{0x4D, 0x4F, 0x52, 0x56, 0x41, 0x4E, 0x45, 0x1A};
constexpr unsigned char VERSION = 1;

constexpr std::size_t VERSION_AT = 8;
constexpr std::size_t OPSLIMIT_AT = 9;
constexpr std::size_t MEMLIMIT_AT = 13;
constexpr std::size_t SALT_AT = 21;
constexpr std::size_t PREFIX_AT = 37;
constexpr std::size_t SEGMENT_SIZE_AT = 52;
static_assert(PREFIX_AT - SALT_AT == SALT_SIZE && SALT_SIZE == crypto_pwhash_SALTBYTES);
static_assert(SEGMENT_SIZE_AT - PREFIX_AT == NONCE_PREFIX_SIZE);
static_assert(SEGMENT_SIZE_AT + 4 == HEADER_SIGNED_SIZE);
// A memlimit read from a file must not wrap into the bounds.
static_assert(sizeof(std::size_t) >= sizeof(std::uint64_t));

// The writer's standard is 3 passes over 256 MiB; what no writer of ours
// makes a reader refuses.
constexpr std::uint64_t MIN_OPSLIMIT = 1;
constexpr std::uint64_t MAX_OPSLIMIT = 8;
constexpr std::uint64_t MIN_MEMLIMIT = 8192;
constexpr std::uint64_t MAX_MEMLIMIT = std::uint64_t{1} << 30;

}  // namespace

KdfCost KdfCost::standard() {
    return {3, std::size_t{256} << 20};
}

KdfCost KdfCost::cheapest() {
    return {1, 8192};
}

bool withinReaderBounds(KdfCost cost) {
    return cost.opslimit >= MIN_OPSLIMIT && cost.opslimit <= MAX_OPSLIMIT &&
           cost.memlimit >= MIN_MEMLIMIT && cost.memlimit <= MAX_MEMLIMIT;
}

std::optional<Header> newHeader(KdfCost cost) {
    if (!withinReaderBounds(cost) || sodium_init() < 0) return std::nullopt;
    Header header{};
    std::copy(MAGIC.begin(), MAGIC.end(), header.begin());
    header[VERSION_AT] = VERSION;
    putLittleEndian(&header[OPSLIMIT_AT], static_cast<std::uint32_t>(cost.opslimit));
    putLittleEndian(&header[MEMLIMIT_AT], static_cast<std::uint64_t>(cost.memlimit));
    randombytes_buf(&header[SALT_AT], SALT_SIZE);
    randombytes_buf(&header[PREFIX_AT], NONCE_PREFIX_SIZE);
    putLittleEndian(&header[SEGMENT_SIZE_AT], static_cast<std::uint32_t>(SEGMENT_SIZE));
    return header;
}

bool isReadableHeader(const Header& header) {
    return std::equal(MAGIC.begin(), MAGIC.end(), header.begin()) &&
           header[VERSION_AT] == VERSION &&
           getLittleEndian<std::uint32_t>(&header[SEGMENT_SIZE_AT]) == SEGMENT_SIZE &&
           withinReaderBounds(headerCost(header));
}

Verdict readHeader(const ByteSource& source, Header& header) {
    if (source.size() < HEADER_SIZE) return Verdict::NotContainer;
    if (!source.readAt(0, header)) return Verdict::Unreadable;
    return isReadableHeader(header) ? Verdict::Sound : Verdict::NotContainer;
}

KdfCost headerCost(const Header& header) {
    return {getLittleEndian<std::uint32_t>(&header[OPSLIMIT_AT]),
            static_cast<std::size_t>(getLittleEndian<std::uint64_t>(&header[MEMLIMIT_AT]))};
}

std::span<const unsigned char, SALT_SIZE> headerSalt(const Header& header) {
    return std::span(header).subspan<SALT_AT, SALT_SIZE>();
}

std::span<const unsigned char, NONCE_PREFIX_SIZE> headerNoncePrefix(const Header& header) {
    return std::span(header).subspan<PREFIX_AT, NONCE_PREFIX_SIZE>();
}
