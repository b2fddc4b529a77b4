#include "platform/dpapi_protection_win32.h"

#include <windows.h>
// Left out of windows.h by WIN32_LEAN_AND_MEAN; it needs windows.h first.
#include <wincrypt.h>

#include <algorithm>
#include <array>

#include "platform/system_libraries_win32.h"
#include "platform/unique_handle_win32.h"

namespace {

// A sealed secret starts with the format's version and the id of the
// provider that sealed it, the same 20 bytes for every user on every machine
// of one system. Windows and Wine name different providers there, so the
// header is learnt from a secret sealed here and now rather than written down.
constexpr std::size_t SEALED_HEADER_LENGTH = 20;

// DPAPI's two calls, from crypt32.dll in System32; null when it cannot be had.
struct DpapiCalls {
    decltype(&CryptProtectData) protect = nullptr;
    decltype(&CryptUnprotectData) unprotect = nullptr;
};

const DpapiCalls& dpapi() {
    static const DpapiCalls calls = [] {
        const HMODULE crypt32 = systemLibrary(CRYPT32_DLL);
        return DpapiCalls{lookUp<decltype(&CryptProtectData)>(crypt32, "CryptProtectData"),
                          lookUp<decltype(&CryptUnprotectData)>(crypt32, "CryptUnprotectData")};
    }();
    return calls;
}

DATA_BLOB blobOf(std::span<const unsigned char> bytes) {
    // DPAPI only reads its input, though the type says otherwise.
    return {static_cast<DWORD>(bytes.size()), const_cast<BYTE*>(bytes.data())};
}

}  // namespace

DpapiProtection::DpapiProtection() = default;

std::optional<std::vector<unsigned char>> DpapiProtection::protect(
    std::span<const unsigned char> secret) {
    DATA_BLOB input = blobOf(secret);
    DATA_BLOB output{};
    // Sealed to the current user: CRYPTPROTECT_LOCAL_MACHINE would let every
    // account on the machine open it.
    if (dpapi().protect == nullptr || !dpapi().protect(&input, nullptr, nullptr, nullptr, nullptr,
                                                       CRYPTPROTECT_UI_FORBIDDEN, &output)) {
        return std::nullopt;
    }
    const UniqueLocalMemory<BYTE*> memory(output.pbData);
    return std::vector<unsigned char>(output.pbData, output.pbData + output.cbData);
}

std::optional<std::vector<unsigned char>> DpapiProtection::unprotect(
    std::span<const unsigned char> sealed) {
    DATA_BLOB input = blobOf(sealed);
    DATA_BLOB output{};
    if (dpapi().unprotect == nullptr ||
        !dpapi().unprotect(&input, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN,
                           &output)) {
        return std::nullopt;
    }
    const UniqueLocalMemory<BYTE*> memory(output.pbData);
    std::vector<unsigned char> secret(output.pbData, output.pbData + output.cbData);
    SecureZeroMemory(output.pbData, output.cbData);
    return secret;
}

bool DpapiProtection::isSealed(std::span<const unsigned char> bytes) {
    if (bytes.size() < SEALED_HEADER_LENGTH) return false;
    const std::array<unsigned char, 1> nothingSecret{};
    const std::optional<std::vector<unsigned char>> sample = protect(nothingSecret);
    if (!sample || sample->size() < SEALED_HEADER_LENGTH) return false;
    return std::equal(sample->begin(), sample->begin() + SEALED_HEADER_LENGTH, bytes.begin());
}
