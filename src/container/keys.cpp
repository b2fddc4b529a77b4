#include "container/keys.h"

#include <sodium.h>

#include <algorithm>
#include <array>
#include <cstdint>

namespace {

constexpr char KDF_CONTEXT[crypto_kdf_CONTEXTBYTES + 1] = "MORVANE1";
constexpr std::uint64_t PAYLOAD_KEY_ID = 1;
constexpr std::uint64_t HEADER_KEY_ID = 2;

using Mac = std::array<unsigned char, HEADER_MAC_SIZE>;

Mac headerMac(const Header& header, const SecretKey& headerKey) {
    Mac mac{};
    crypto_generichash(mac.data(), mac.size(), header.data(), HEADER_SIGNED_SIZE, headerKey.data(),
                       SecretKey::SIZE);
    return mac;
}

}  // namespace

bool deriveKeys(std::string_view password, const Header& header, ContainerKeys& keys) {
    if (sodium_init() < 0) return false;
    SecretKey master;
    const KdfCost cost = headerCost(header);
    if (crypto_pwhash(master.data(), SecretKey::SIZE, password.data(), password.size(),
                      headerSalt(header).data(), cost.opslimit, cost.memlimit,
                      crypto_pwhash_ALG_ARGON2ID13) != 0) {
        return false;
    }
    crypto_kdf_derive_from_key(keys.payload.data(), SecretKey::SIZE, PAYLOAD_KEY_ID, KDF_CONTEXT,
                               master.data());
    crypto_kdf_derive_from_key(keys.header.data(), SecretKey::SIZE, HEADER_KEY_ID, KDF_CONTEXT,
                               master.data());
    return true;
}

void copyKeys(const ContainerKeys& from, ContainerKeys& to) {
    std::copy_n(from.payload.data(), SecretKey::SIZE, to.payload.data());
    std::copy_n(from.header.data(), SecretKey::SIZE, to.header.data());
}

void signHeader(Header& header, const SecretKey& headerKey) {
    const Mac mac = headerMac(header, headerKey);
    std::copy(mac.begin(), mac.end(), header.begin() + HEADER_SIGNED_SIZE);
}

bool headerIsAuthentic(const Header& header, const SecretKey& headerKey) {
    return sodium_memcmp(headerMac(header, headerKey).data(), &header[HEADER_SIGNED_SIZE],
                         HEADER_MAC_SIZE) == 0;
}
