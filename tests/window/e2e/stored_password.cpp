#include "window/e2e/stored_password.h"

#include <windows.h>

#include "platform/wide_text_win32.h"

namespace {

constexpr wchar_t kKey[] = L"software\\kelto";
constexpr wchar_t kValue[] = L"password";

}  // namespace

void deleteStoredPasswordKey() {
    RegDeleteTreeW(HKEY_CURRENT_USER, kKey);
}

std::optional<std::string> storedPasswordValue() {
    DWORD size = 0;
    if (RegGetValueW(HKEY_CURRENT_USER, kKey, kValue, RRF_RT_REG_SZ, nullptr, nullptr, &size) !=
        ERROR_SUCCESS) {
        return std::nullopt;
    }
    std::wstring text(size / sizeof(wchar_t), L'\0');
    if (RegGetValueW(HKEY_CURRENT_USER, kKey, kValue, RRF_RT_REG_SZ, nullptr, text.data(), &size) !=
        ERROR_SUCCESS) {
        return std::nullopt;
    }
    text.resize(wcsnlen(text.c_str(), text.size()));
    return narrow(text);
}
