#include "release/release_files.h"

#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/wide_text_win32.h"

namespace {

// Releases a COM interface when it goes.
template <typename Interface>
struct ComPointer {
    Interface* pointer = nullptr;
    ~ComPointer() {
        if (pointer) pointer->Release();
    }
};

}  // namespace

std::string builtFile(const char* linuxPath) {
    std::string path = std::string("Z:") + linuxPath;
    for (char& c : path) {
        if (c == '/') c = '\\';
    }
    return path;
}

std::string knownFolder(REFKNOWNFOLDERID folder) {
    wchar_t* path = nullptr;
    std::string result;
    if (SUCCEEDED(SHGetKnownFolderPath(folder, KF_FLAG_CREATE, nullptr, &path))) {
        result = narrow(path);
    }
    CoTaskMemFree(path);
    return result;
}

std::string defaultInstallFolder() {
    return knownFolder(FOLDERID_LocalAppData) + "\\Programs\\Morvane";
}

std::string startMenuShortcut() {
    return knownFolder(FOLDERID_Programs) + "\\Morvane.lnk";
}

std::optional<std::string> registryText(HKEY root, const wchar_t* key, const wchar_t* value) {
    DWORD size = 0;
    if (RegGetValueW(root, key, value, RRF_RT_REG_SZ, nullptr, nullptr, &size) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    std::wstring text(size / sizeof(wchar_t), L'\0');
    if (RegGetValueW(root, key, value, RRF_RT_REG_SZ, nullptr, text.data(), &size) !=
        ERROR_SUCCESS) {
        return std::nullopt;
    }
    text.resize(wcsnlen(text.c_str(), text.size()));
    return narrow(text);
}

bool registryKeyExists(HKEY root, const wchar_t* key) {
    HKEY opened = nullptr;
    if (RegOpenKeyExW(root, key, 0, KEY_READ, &opened) != ERROR_SUCCESS) return false;
    RegCloseKey(opened);
    return true;
}

int uninstallEntriesNamed(const std::string& displayName) {
    const wchar_t parent[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
    HKEY entries = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, parent, 0, KEY_READ, &entries) != ERROR_SUCCESS) {
        return 0;
    }
    int count = 0;
    wchar_t name[256];
    for (DWORD index = 0;; ++index) {
        DWORD length = static_cast<DWORD>(std::size(name));
        if (RegEnumKeyExW(entries, index, name, &length, nullptr, nullptr, nullptr, nullptr) !=
            ERROR_SUCCESS) {
            break;
        }
        const std::wstring entry = std::wstring(parent) + L"\\" + name;
        if (registryText(HKEY_CURRENT_USER, entry.c_str(), L"DisplayName") == displayName) {
            ++count;
        }
    }
    RegCloseKey(entries);
    return count;
}

std::optional<ShortcutTarget> shortcutTarget(const std::string& link) {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    ComPointer<IShellLinkW> shellLink;
    ComPointer<IPersistFile> file;
    std::optional<ShortcutTarget> target;
    if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                   reinterpret_cast<void**>(&shellLink.pointer))) &&
        SUCCEEDED(shellLink.pointer->QueryInterface(IID_IPersistFile,
                                                    reinterpret_cast<void**>(&file.pointer))) &&
        SUCCEEDED(file.pointer->Load(widen(link).c_str(), STGM_READ))) {
        // The item list is what the shell starts; Wine's GetPath reads the
        // link's ANSI copy of the path, which has lost what the code page lacks.
        PIDLIST_ABSOLUTE items = nullptr;
        wchar_t path[MAX_PATH] = {};
        wchar_t folder[MAX_PATH] = {};
        if (SUCCEEDED(shellLink.pointer->GetIDList(&items)) && SHGetPathFromIDListW(items, path) &&
            SUCCEEDED(shellLink.pointer->GetWorkingDirectory(folder, MAX_PATH))) {
            target = ShortcutTarget{narrow(path), narrow(folder)};
        }
        CoTaskMemFree(items);
    }
    return target;
}

std::optional<std::string> versionText(const std::string& file, const wchar_t* name) {
    const std::wstring path = widen(file);
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), nullptr);
    std::string data(size, '\0');
    if (size == 0 || !GetFileVersionInfoW(path.c_str(), 0, size, data.data())) return std::nullopt;
    void* text = nullptr;
    UINT length = 0;
    const std::wstring query = std::wstring(L"\\StringFileInfo\\080404b0\\") + name;
    if (!VerQueryValueW(data.data(), query.c_str(), &text, &length) || length == 0) {
        return std::nullopt;
    }
    return narrow(static_cast<const wchar_t*>(text));
}

std::optional<std::string> fileVersionText(const std::string& file) {
    return versionText(file, L"FileVersion");
}

bool fileExists(const std::string& path) {
    return GetFileAttributesW(widen(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::optional<std::string> fileBytes(const std::string& path) {
    std::ifstream in(std::filesystem::path(widen(path)), std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
}
