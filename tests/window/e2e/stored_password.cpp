#include "window/e2e/stored_password.h"

#include <windows.h>

#include "platform/wide_text_win32.h"

namespace {

constexpr wchar_t STORED_PASSWORD_KEY[] = L"software\\kelto";
constexpr wchar_t STORED_PASSWORD_VALUE[] = L"password";

}  // namespace

void deleteStoredPasswordKey() {
    RegDeleteTreeW(HKEY_CURRENT_USER, STORED_PASSWORD_KEY);
}

std::optional<std::string> storedPasswordValue() {
    DWORD size = 0;
    if (RegGetValueW(HKEY_CURRENT_USER, STORED_PASSWORD_KEY, STORED_PASSWORD_VALUE, RRF_RT_REG_SZ,
                     nullptr, nullptr, &size) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    std::wstring text(size / sizeof(wchar_t), L'\0');
    if (RegGetValueW(HKEY_CURRENT_USER, STORED_PASSWORD_KEY, STORED_PASSWORD_VALUE, RRF_RT_REG_SZ,
                     nullptr, text.data(), &size) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    text.resize(wcsnlen(text.c_str(), text.size()));
    return narrow(text);
}
