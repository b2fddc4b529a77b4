#include "platform/registry_win32.h"

#include <windows.h>

#include "platform/unique_handle_win32.h"
#include "platform/wide_text_win32.h"

WindowsRegistry::WindowsRegistry() = default;

bool WindowsRegistry::valueExists(const std::string& keyPath, const std::string& valueName) {
    return RegGetValueW(HKEY_CURRENT_USER, widen(keyPath).c_str(), widen(valueName).c_str(),
                        RRF_RT_ANY, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

std::optional<std::string> WindowsRegistry::readText(const std::string& keyPath,
                                                     const std::string& valueName) {
    const std::wstring key = widen(keyPath);
    const std::wstring name = widen(valueName);
    // The value may grow between asking its size and reading it.
    for (;;) {
        DWORD size = 0;
        if (RegGetValueW(HKEY_CURRENT_USER, key.c_str(), name.c_str(), RRF_RT_REG_SZ, nullptr,
                         nullptr, &size) != ERROR_SUCCESS) {
            return std::nullopt;
        }
        std::wstring text(size / sizeof(wchar_t) + 1, L'\0');
        DWORD capacity = static_cast<DWORD>(text.size() * sizeof(wchar_t));
        const LSTATUS status = RegGetValueW(HKEY_CURRENT_USER, key.c_str(), name.c_str(),
                                            RRF_RT_REG_SZ, nullptr, text.data(), &capacity);
        if (status == ERROR_MORE_DATA) continue;
        if (status != ERROR_SUCCESS) return std::nullopt;
        // RegGetValueW terminates the string; the size it reports counts the terminator.
        text.resize(wcsnlen(text.c_str(), capacity / sizeof(wchar_t)));
        return narrow(text);
    }
}

bool WindowsRegistry::writeText(const std::string& keyPath, const std::string& valueName,
                                const std::string& text) {
    HKEY opened = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, widen(keyPath).c_str(), 0, nullptr,
                        REG_OPTION_NON_VOLATILE, KEY_SET_VALUE, nullptr, &opened,
                        nullptr) != ERROR_SUCCESS) {
        return false;
    }
    const UniqueRegistryKey key(opened);
    const std::wstring wide = widen(text);
    const DWORD bytes = static_cast<DWORD>((wide.size() + 1) * sizeof(wchar_t));
    return RegSetValueExW(key.get(), widen(valueName).c_str(), 0, REG_SZ,
                          reinterpret_cast<const BYTE*>(wide.c_str()), bytes) == ERROR_SUCCESS;
}

bool WindowsRegistry::deleteValue(const std::string& keyPath, const std::string& valueName) {
    HKEY opened = nullptr;
    const LSTATUS openStatus =
        RegOpenKeyExW(HKEY_CURRENT_USER, widen(keyPath).c_str(), 0, KEY_SET_VALUE, &opened);
    // What is not there is already deleted.
    if (openStatus == ERROR_FILE_NOT_FOUND) return true;
    if (openStatus != ERROR_SUCCESS) return false;
    const UniqueRegistryKey key(opened);
    const LSTATUS status = RegDeleteValueW(key.get(), widen(valueName).c_str());
    return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
}
