#include "platform/dpapi_protection_win32.h"

#include <windows.h>
// Left out of windows.h by WIN32_LEAN_AND_MEAN; it needs windows.h first.
#include <wincrypt.h>

#include "platform/unique_handle_win32.h"

namespace {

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
    if (!CryptProtectData(&input, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN,
                          &output)) {
        return std::nullopt;
    }
    const UniqueLocalMemory<BYTE*> memory(output.pbData);
    return std::vector<unsigned char>(output.pbData, output.pbData + output.cbData);
}

std::optional<std::vector<unsigned char>> DpapiProtection::unprotect(
    std::span<const unsigned char> sealed) {
    DATA_BLOB input = blobOf(sealed);
    DATA_BLOB output{};
    if (!CryptUnprotectData(&input, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN,
                            &output)) {
        return std::nullopt;
    }
    const UniqueLocalMemory<BYTE*> memory(output.pbData);
    std::vector<unsigned char> secret(output.pbData, output.pbData + output.cbData);
    SecureZeroMemory(output.pbData, output.cbData);
    return secret;
}
