#include "platform/system_libraries_win32.h"

#include <string>

namespace {

void keepSearchInSystem32() {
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

}  // namespace

void keepDllSearchInSystem32(std::span<const wchar_t* const> loadedByName) {
    keepSearchInSystem32();
    // One that this system lacks is asked for by no one either.
    for (const wchar_t* name : loadedByName) (void)systemLibrary(name);
}

// By the full path: by its name alone, a DLL of that name already loaded
// from elsewhere would be taken.
HMODULE systemLibrary(const wchar_t* name) {
    std::wstring path(MAX_PATH, L'\0');
    const UINT length = GetSystemDirectoryW(path.data(), static_cast<UINT>(path.size()));
    if (length == 0 || length >= path.size()) return nullptr;
    path.resize(length);
    path += L'\\';
    path += name;
    HMODULE module = LoadLibraryExW(
        path.c_str(), nullptr, LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (module != nullptr || GetLastError() != ERROR_INVALID_PARAMETER) return module;
    // A system without those flags: the DLL's own dependencies are looked
    // for beside it rather than beside the program.
    return LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}
