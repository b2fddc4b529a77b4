#include "cipher_file.h"

#include <sodium.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <thread>

#include "parallel_for.h"
#include "parallel_workers.h"

// Container version 1; docs/FORMAT.md describes every byte.
namespace {

static_assert(sizeof(std::size_t) >= sizeof(std::uint64_t),
              "a stream length read from a file must fit a buffer size");

constexpr std::array<unsigned char, 8> MAGIC{0x4D, 0x4F, 0x52, 0x56, 0x41, 0x4E, 0x45, 0x1A};
constexpr unsigned char VERSION = 1;
constexpr std::size_t SEGMENT_SIZE = std::size_t{1} << 20;
constexpr std::size_t TAG_SIZE = crypto_aead_xchacha20poly1305_ietf_ABYTES;
constexpr std::size_t SEALED_SEGMENT_SIZE = SEGMENT_SIZE + TAG_SIZE;
constexpr std::size_t PREFIX_SIZE = 15;
constexpr std::size_t KEY_SIZE = 32;
constexpr std::size_t MAC_SIZE = 32;

constexpr std::size_t VERSION_AT = 8;
constexpr std::size_t OPSLIMIT_AT = 9;
constexpr std::size_t MEMLIMIT_AT = 13;
constexpr std::size_t SALT_AT = 21;
constexpr std::size_t PREFIX_AT = 37;
constexpr std::size_t SEGMENT_SIZE_AT = 52;
constexpr std::size_t MAC_AT = 56;
constexpr std::size_t HEADER_SIZE = MAC_AT + MAC_SIZE;
static_assert(PREFIX_AT - SALT_AT == crypto_pwhash_SALTBYTES);
static_assert(SEGMENT_SIZE_AT - PREFIX_AT == PREFIX_SIZE);
static_assert(PREFIX_SIZE + 8 + 1 == crypto_aead_xchacha20poly1305_ietf_NPUBBYTES);

constexpr char KDF_CONTEXT[crypto_kdf_CONTEXTBYTES + 1] = "MORVANE1";
constexpr std::uint64_t PAYLOAD_KEY_ID = 1;
constexpr std::uint64_t HEADER_KEY_ID = 2;

// A reader takes the cost from the file, so it refuses costs that no writer of
// ours makes rather than let a file choose how much memory and time it takes.
constexpr std::uint64_t MIN_OPSLIMIT = 1;
constexpr std::uint64_t MAX_OPSLIMIT = 32;
constexpr std::uint64_t MIN_MEMLIMIT = 8192;
constexpr std::uint64_t MAX_MEMLIMIT = std::uint64_t{1} << 31;

// Sealed segments in flight between the cipher and the file: one batch is
// written while the next is sealed, which bounds the memory the container
// needs beside the caller's own data to some 32 MiB.
constexpr std::size_t BATCH_SEGMENTS = 16;

using Header = std::array<unsigned char, HEADER_SIZE>;
using Nonce = std::array<unsigned char, crypto_aead_xchacha20poly1305_ietf_NPUBBYTES>;

template <typename T>
void putLittleEndian(unsigned char* at, T value) {
    for (std::size_t i = 0; i < sizeof(T); ++i)
        at[i] = static_cast<unsigned char>(value >> (8 * i));
}

template <typename T>
T getLittleEndian(const unsigned char* at) {
    T value = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i) value |= static_cast<T>(at[i]) << (8 * i);
    return value;
}

bool withinReaderBounds(std::uint64_t opslimit, std::uint64_t memlimit) {
    return opslimit >= MIN_OPSLIMIT && opslimit <= MAX_OPSLIMIT && memlimit >= MIN_MEMLIMIT &&
           memlimit <= MAX_MEMLIMIT;
}

// Key material that is wiped when it goes.
struct Key {
    Key() = default;
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;
    ~Key() { sodium_memzero(bytes.data(), bytes.size()); }
    std::array<unsigned char, KEY_SIZE> bytes{};
};

[[nodiscard]] bool deriveKeys(std::string_view password, const Header& header, Key& payload,
                              Key& headerKey) {
    Key master;
    if (crypto_pwhash(master.bytes.data(), KEY_SIZE, password.data(), password.size(),
                      &header[SALT_AT], getLittleEndian<std::uint32_t>(&header[OPSLIMIT_AT]),
                      getLittleEndian<std::uint64_t>(&header[MEMLIMIT_AT]),
                      crypto_pwhash_ALG_ARGON2ID13) != 0) {
        return false;
    }
    crypto_kdf_derive_from_key(payload.bytes.data(), KEY_SIZE, PAYLOAD_KEY_ID, KDF_CONTEXT,
                               master.bytes.data());
    crypto_kdf_derive_from_key(headerKey.bytes.data(), KEY_SIZE, HEADER_KEY_ID, KDF_CONTEXT,
                               master.bytes.data());
    return true;
}

std::array<unsigned char, MAC_SIZE> headerMac(const Header& header, const Key& headerKey) {
    std::array<unsigned char, MAC_SIZE> mac{};
    crypto_generichash(mac.data(), MAC_SIZE, header.data(), MAC_AT, headerKey.bytes.data(),
                       KEY_SIZE);
    return mac;
}

}  // namespace

struct CipherFile::State {
    Key payloadKey;
    std::array<unsigned char, PREFIX_SIZE> noncePrefix{};
    std::uint64_t nextSegment = 0;  // the next segment to seal or to open

    // Rewrite
    std::optional<ReplacingFile> output;
    Bytes pending;  // the stream's tail, not sealed until it is known whether more follows
    std::array<Bytes, 2> sealed;  // batches of sealed segments, sealing and writing in turn
    std::size_t sealing = 0;      // the one of them that the next batch is sealed into
    std::span<const unsigned char> unwritten;  // the batch sealed last, in the other
    bool writeFailed = false;
    std::optional<ParallelWorkers> sealers;  // started with the first batch of more than one

    // Read
    std::optional<InputFile> input;
    std::uint64_t segments = 0;
    std::uint64_t streamSize = 0;
    std::uint64_t position = 0;  // in the plain stream
    Bytes window;                // the plain bytes of the segment last opened
    std::size_t windowAt = 0;
    bool unauthentic = false;  // once a segment failed, nothing more is read

    [[nodiscard]] OpenFailure startWriting(const std::string& path, std::string_view password,
                                           KdfCost cost) {
        constexpr OpenFailure cannot = OpenFailure::CannotCreate;
        // A file that the reader would refuse is not worth writing.
        if (!withinReaderBounds(cost.opslimit, cost.memlimit) || sodium_init() < 0) return cannot;
        std::optional<ReplacingFile> created = ReplacingFile::create(path);
        if (!created) return cannot;
        output.emplace(std::move(*created));

        Header header{};
        std::copy(MAGIC.begin(), MAGIC.end(), header.begin());
        header[VERSION_AT] = VERSION;
        putLittleEndian(&header[OPSLIMIT_AT], static_cast<std::uint32_t>(cost.opslimit));
        putLittleEndian(&header[MEMLIMIT_AT], static_cast<std::uint64_t>(cost.memlimit));
        randombytes_buf(&header[SALT_AT], crypto_pwhash_SALTBYTES);
        randombytes_buf(&header[PREFIX_AT], PREFIX_SIZE);
        putLittleEndian(&header[SEGMENT_SIZE_AT], static_cast<std::uint32_t>(SEGMENT_SIZE));
        Key headerKey;
        if (!deriveKeys(password, header, payloadKey, headerKey)) return cannot;
        const std::array<unsigned char, MAC_SIZE> mac = headerMac(header, headerKey);
        std::copy(mac.begin(), mac.end(), &header[MAC_AT]);
        if (!output->write(header)) return cannot;

        std::copy(&header[PREFIX_AT], &header[SEGMENT_SIZE_AT], noncePrefix.begin());
        pending.reserve(SEGMENT_SIZE);
        return OpenFailure::None;
    }

    [[nodiscard]] OpenFailure startReading(const std::string& path, std::string_view password) {
        constexpr OpenFailure cannot = OpenFailure::Unreadable;
        if (sodium_init() < 0) return cannot;
        std::optional<InputFile> opened = InputFile::open(path);
        if (!opened) return cannot;
        input.emplace(std::move(*opened));
        const std::uint64_t fileSize = input->size();
        if (fileSize < HEADER_SIZE) return OpenFailure::NotContainer;

        Header header{};
        if (!input->readAt(0, header)) return cannot;
        if (!std::equal(MAGIC.begin(), MAGIC.end(), header.begin()) ||
            header[VERSION_AT] != VERSION ||
            getLittleEndian<std::uint32_t>(&header[SEGMENT_SIZE_AT]) != SEGMENT_SIZE ||
            !withinReaderBounds(getLittleEndian<std::uint32_t>(&header[OPSLIMIT_AT]),
                                getLittleEndian<std::uint64_t>(&header[MEMLIMIT_AT]))) {
            return OpenFailure::NotContainer;
        }
        Key headerKey;
        if (!deriveKeys(password, header, payloadKey, headerKey)) return cannot;
        if (sodium_memcmp(headerMac(header, headerKey).data(), &header[MAC_AT], MAC_SIZE) != 0) {
            return OpenFailure::WrongPassword;
        }
        std::copy(&header[PREFIX_AT], &header[SEGMENT_SIZE_AT], noncePrefix.begin());

        // Every segment but the last is full, and the last holds at least one
        // byte unless it is the only one; any other size was cut or extended.
        const std::uint64_t payload = fileSize - HEADER_SIZE;
        segments = (payload + SEALED_SEGMENT_SIZE - 1) / SEALED_SEGMENT_SIZE;
        const std::uint64_t lastSealed =
            segments == 0 ? 0 : payload - (segments - 1) * SEALED_SEGMENT_SIZE;
        if (lastSealed < TAG_SIZE || (lastSealed == TAG_SIZE && segments > 1)) {
            unauthentic = true;
        } else {
            streamSize = payload - segments * TAG_SIZE;
        }
        window.reserve(SEGMENT_SIZE);
        return OpenFailure::None;
    }

    Nonce nonce(std::uint64_t index, bool last) const {
        Nonce nonce{};
        std::copy(noncePrefix.begin(), noncePrefix.end(), nonce.begin());
        for (std::size_t i = 0; i < 8; ++i) {
            nonce[PREFIX_SIZE + i] = static_cast<unsigned char>(index >> (8 * (7 - i)));
        }
        nonce[PREFIX_SIZE + 8] = last ? 1 : 0;
        return nonce;
    }

    void writeUnwritten() {
        if (!unwritten.empty() && !output->write(unwritten)) writeFailed = true;
        unwritten = {};
    }

    // Seals the plain bytes as the next segments, while the batch sealed
    // before is written: writing is the one part that cannot be spread over
    // cores, so the sealing hides behind it. `final` marks the last of the
    // segments as the end of the stream.
    void seal(std::span<const unsigned char> plain, bool final) {
        const std::size_t count =
            std::max<std::size_t>(1, (plain.size() + SEGMENT_SIZE - 1) / SEGMENT_SIZE);
        Bytes& buffer = sealed[sealing];
        buffer.resize(plain.size() + count * TAG_SIZE);
        {
            const std::jthread writer([this] { writeUnwritten(); });
            if (!sealers && count > 1) {
                sealers.emplace(std::min<std::size_t>(BATCH_SEGMENTS, parallelThreadCount()));
            }
            const auto sealSegment = [&](std::size_t i) {
                const std::span<const unsigned char> part = plain.subspan(
                    i * SEGMENT_SIZE, std::min(SEGMENT_SIZE, plain.size() - i * SEGMENT_SIZE));
                const Nonce segmentNonce = nonce(nextSegment + i, final && i + 1 == count);
                crypto_aead_xchacha20poly1305_ietf_encrypt(
                    &buffer[i * SEALED_SEGMENT_SIZE], nullptr, part.data(), part.size(), nullptr, 0,
                    nullptr, segmentNonce.data(), payloadKey.bytes.data());
            };
            if (sealers) {
                sealers->run(count, sealSegment);
            } else {
                sealSegment(0);
            }
        }
        nextSegment += count;
        unwritten = buffer;
        sealing = 1 - sealing;
    }

    void append(std::span<const unsigned char> bytes) {
        if (!output) return;
        while (!bytes.empty() && !writeFailed) {
            if (pending.size() == SEGMENT_SIZE) {
                seal(pending, false);
                pending.clear();
            }
            if (pending.empty() && bytes.size() > SEGMENT_SIZE) {
                // Whole segments go straight from the caller's bytes, never
                // through a copy; at least one byte stays behind for the final
                // segment, which close() seals.
                const std::size_t whole =
                    std::min(BATCH_SEGMENTS, (bytes.size() - 1) / SEGMENT_SIZE);
                seal(bytes.first(whole * SEGMENT_SIZE), false);
                bytes = bytes.subspan(whole * SEGMENT_SIZE);
                continue;
            }
            const std::size_t take = std::min(SEGMENT_SIZE - pending.size(), bytes.size());
            pending.insert(pending.end(), bytes.begin(), bytes.begin() + take);
            bytes = bytes.subspan(take);
        }
    }

    [[nodiscard]] bool finish() {
        if (writeFailed) return false;
        seal(pending, true);
        writeUnwritten();
        return !writeFailed && output->commit();
    }

    std::uint64_t remaining() const { return streamSize - position; }

    std::size_t plainSizeOf(std::uint64_t segment) const {
        return segment + 1 < segments
                   ? SEGMENT_SIZE
                   : static_cast<std::size_t>(streamSize - (segments - 1) * SEGMENT_SIZE);
    }

    // Reads the segment's ciphertext into `plain`, which has room for its
    // plain bytes, and opens it there. Reading straight into the result needs
    // no buffer between the file and it, and lets every thread read as well
    // as open. libsodium checks the tag before it decrypts a byte.
    [[nodiscard]] bool open(std::uint64_t index, unsigned char* plain) const {
        const std::size_t size = plainSizeOf(index);
        const std::uint64_t at = HEADER_SIZE + index * SEALED_SEGMENT_SIZE;
        std::array<unsigned char, TAG_SIZE> tag{};
        const Nonce segmentNonce = nonce(index, index + 1 == segments);
        return input->readAt(at, {plain, size}) && input->readAt(at + size, tag) &&
               crypto_aead_xchacha20poly1305_ietf_decrypt_detached(
                   plain, nullptr, plain, size, tag.data(), nullptr, 0, segmentNonce.data(),
                   payloadKey.bytes.data()) == 0;
    }

    // Opens the segment after the window into the window.
    [[nodiscard]] bool advanceWindow() {
        if (unauthentic || nextSegment >= segments) return false;
        window.resize(plainSizeOf(nextSegment));
        if (!open(nextSegment, window.data())) {
            unauthentic = true;
            window.clear();
            return false;
        }
        ++nextSegment;
        windowAt = 0;
        return true;
    }

    [[nodiscard]] bool read(std::span<unsigned char> out) {
        if (unauthentic || out.size() > remaining()) return false;
        while (!out.empty()) {
            if (windowAt == window.size() && !advanceWindow()) return false;
            const std::size_t take = std::min(out.size(), window.size() - windowAt);
            std::copy_n(window.begin() + windowAt, take, out.begin());
            windowAt += take;
            position += take;
            out = out.subspan(take);
        }
        return true;
    }

    // The rest of the stream, whose length the caller has checked: what the
    // window still holds, then every remaining segment read and opened
    // straight into the result, all in parallel.
    [[nodiscard]] std::optional<Bytes> readRest() {
        // A stream larger than the memory the process can have is refused:
        // the data is held whole.
        std::optional<Bytes> buffer = wholeBuffer(remaining());
        if (!buffer) return std::nullopt;
        Bytes& rest = *buffer;
        const std::size_t fromWindow = window.size() - windowAt;
        std::copy(window.begin() + windowAt, window.end(), rest.begin());
        windowAt = window.size();
        std::atomic<bool> authentic = true;
        parallelFor(static_cast<std::size_t>(segments - nextSegment), [&](std::size_t i) {
            if (authentic && !open(nextSegment + i, &rest[fromWindow + i * SEGMENT_SIZE])) {
                authentic = false;
            }
        });
        if (!authentic) {
            unauthentic = true;
            return std::nullopt;
        }
        nextSegment = segments;
        position = streamSize;
        return buffer;
    }
};

KdfCost KdfCost::standard() {
    return {3, std::size_t{256} << 20};
}
KdfCost KdfCost::cheapest() {
    return {1, 8192};
}

CipherFile::Opened CipherFile::open(const std::string& path, FileMode mode,
                                    std::string_view password, KdfCost cost) {
    auto state = std::make_unique<State>();
    const OpenFailure failure = mode == FileMode::Read ? state->startReading(path, password)
                                                       : state->startWriting(path, password, cost);
    if (failure != OpenFailure::None) return {std::nullopt, failure};
    return {CipherFile(std::move(state)), OpenFailure::None};
}

CipherFile::CipherFile(std::unique_ptr<State> state) : state_(std::move(state)) {}
CipherFile::CipherFile(CipherFile&&) noexcept = default;
CipherFile& CipherFile::operator=(CipherFile&&) noexcept = default;
CipherFile::~CipherFile() = default;

void CipherFile::writeInt32(std::int32_t value) {
    unsigned char bytes[4];
    putLittleEndian(bytes, static_cast<std::uint32_t>(value));
    if (state_) state_->append(bytes);
}

void CipherFile::writeText(std::string_view text) {
    if (state_) {
        state_->append({reinterpret_cast<const unsigned char*>(text.data()), text.size()});
    }
}

void CipherFile::writeBlock(std::span<const unsigned char> bytes) {
    unsigned char length[8];
    putLittleEndian(length, static_cast<std::uint64_t>(bytes.size()));
    if (!state_) return;
    state_->append(length);
    state_->append(bytes);
}

std::optional<std::int32_t> CipherFile::readInt32() {
    unsigned char bytes[4];
    if (!state_ || !state_->read(bytes)) return std::nullopt;
    return static_cast<std::int32_t>(getLittleEndian<std::uint32_t>(bytes));
}

std::optional<std::string> CipherFile::readText(std::size_t count) {
    if (!state_ || count > state_->remaining()) return std::nullopt;
    std::string text(count, '\0');
    if (!state_->read({reinterpret_cast<unsigned char*>(text.data()), count})) return std::nullopt;
    return text;
}

std::optional<Bytes> CipherFile::readBlock() {
    unsigned char length[8];
    if (!state_ || !state_->read(length)) return std::nullopt;
    // Nothing follows the block, so its length is exactly the rest of the
    // stream; anything else is refused before a byte is allocated.
    if (getLittleEndian<std::uint64_t>(length) != state_->remaining()) return std::nullopt;
    return state_->readRest();
}

bool CipherFile::close() {
    if (!state_) return false;
    const bool closed = !state_->output || state_->finish();
    state_.reset();  // wipes the key; an uncommitted output is removed
    return closed;
}
