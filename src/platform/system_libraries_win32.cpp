#include "platform/system_libraries_win32.h"

#include <string>

void keepDllSearchInSystem32() {
    // Looked up, not linked: a Windows 7 without the update that brought it
    // would refuse to start a program that imports it.
    using SetDefaultDllDirectoriesCall = BOOL(WINAPI*)(DWORD);
    const auto setDefaultDllDirectories = lookUp<SetDefaultDllDirectoriesCall>(
        GetModuleHandleW(L"kernel32.dll"), "SetDefaultDllDirectories");
    if (setDefaultDllDirectories != nullptr &&
        setDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32)) {
        return;
    }
    // There the current folder at least leaves the search; the program's own
    // stays in it, which is why nothing that is not a KnownDLL is linked.
    SetDllDirectoryW(L"");
}

HMODULE systemLibrary(const wchar_t* name) {
    HMODULE module = LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (module != nullptr || GetLastError() != ERROR_INVALID_PARAMETER) return module;
    // A system without that flag: by the full path, with the DLL's own
    // dependencies looked for beside it rather than beside the program.
    std::wstring path(MAX_PATH, L'\0');
    const UINT length = GetSystemDirectoryW(path.data(), static_cast<UINT>(path.size()));
    if (length == 0 || length >= path.size()) return nullptr;
    path.resize(length);
    return LoadLibraryExW((path + L'\\' + name).c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}
