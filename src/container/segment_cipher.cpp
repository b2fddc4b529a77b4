#include "container/segment_cipher.h"

#include <sodium.h>

#include <algorithm>

#include "container/segment_layout.h"

static_assert(NONCE_PREFIX_SIZE + 8 + 1 == crypto_aead_xchacha20poly1305_ietf_NPUBBYTES);
static_assert(SEGMENT_TAG_SIZE == crypto_aead_xchacha20poly1305_ietf_ABYTES);
static_assert(SecretKey::SIZE == crypto_aead_xchacha20poly1305_ietf_KEYBYTES);

SegmentCipher::SegmentCipher(const SecretKey& payloadKey, const Header& header) : key_(payloadKey) {
    const auto prefix = headerNoncePrefix(header);
    std::copy(prefix.begin(), prefix.end(), prefix_.begin());
}

// The prefix, the index big-endian, and 1 for the stream's last segment.
SegmentCipher::Nonce SegmentCipher::nonce(std::uint64_t index, bool last) const {
    Nonce nonce{};
    std::copy(prefix_.begin(), prefix_.end(), nonce.begin());
    for (std::size_t i = 0; i < 8; ++i) {
        nonce[NONCE_PREFIX_SIZE + i] = static_cast<unsigned char>(index >> (8 * (7 - i)));
    }
    nonce[NONCE_PREFIX_SIZE + 8] = last ? 1 : 0;
    return nonce;
}

void SegmentCipher::seal(std::uint64_t index, bool last, std::span<const unsigned char> plain,
                         unsigned char* sealed) const {
    const Nonce segmentNonce = nonce(index, last);
    crypto_aead_xchacha20poly1305_ietf_encrypt_detached(sealed, sealed + plain.size(), nullptr,
                                                        plain.data(), plain.size(), nullptr, 0,
                                                        nullptr, segmentNonce.data(), key_.data());
}

bool SegmentCipher::open(std::uint64_t index, bool last, std::span<const unsigned char> sealed,
                         unsigned char* plain) const {
    if (sealed.size() < SEGMENT_TAG_SIZE) return false;
    const std::size_t size = sealed.size() - SEGMENT_TAG_SIZE;
    const Nonce segmentNonce = nonce(index, last);
    return crypto_aead_xchacha20poly1305_ietf_decrypt_detached(
               plain, nullptr, sealed.data(), size, sealed.data() + size, nullptr, 0,
               segmentNonce.data(), key_.data()) == 0;
}
