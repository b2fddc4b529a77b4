#pragma once

#include <windows.h>

#include <span>

// Windows takes a KnownDLL from System32 whatever the program's folder
// holds, but looks for any other DLL in the program's folder first: a
// program unpacked where downloads land would load a DLL of that name
// lying beside it. So the programs link only KnownDLLs (and the common
// controls, which the manifest takes from the side-by-side store), and the
// DLLs below, the only others they use, are loaded from System32 by
// systemLibrary: DPAPI's, and the accessibility annotation's.
inline constexpr wchar_t CRYPT32_DLL[] = L"crypt32.dll";
inline constexpr wchar_t OLEACC_DLL[] = L"oleacc.dll";
inline constexpr const wchar_t* SYSTEM32_ONLY_DLLS[] = {CRYPT32_DLL, OLEACC_DLL};

// DLLs that the system's own code loads by name once a program calls into
// it, none a KnownDLL: SetDefaultDllDirectories does not reach every such
// load (Wine's own code, Windows' older loaders), which would then find a
// DLL of that name beside the program first. Each is loaded from System32
// before anything asks for it: a load by name takes a DLL already loaded
// under that name without looking for it.
// Both programs: the security of files (ntmarta, behind the file security
// calls).
inline constexpr const wchar_t* CONSOLE_LOADS_BY_NAME[] = {L"ntmarta.dll"};
// The window, also: theming and its drawing (uxtheme, dwmapi, msimg32), the
// common controls' and dialogs' (version, propsys, explorerframe, userenv,
// winspool.drv, compstui), and DPAPI's (cryptbase, bcrypt, rsaenh).
inline constexpr const wchar_t* WINDOW_LOADS_BY_NAME[] = {
    L"ntmarta.dll",   L"uxtheme.dll",       L"dwmapi.dll",  L"msimg32.dll",  L"version.dll",
    L"propsys.dll",   L"explorerframe.dll", L"userenv.dll", L"winspool.drv", L"compstui.dll",
    L"cryptbase.dll", L"bcrypt.dll",        L"rsaenh.dll",
};

// The first thing each program does, before its runtime and static objects
// start: every DLL the process loads by name from then on, its own and
// those the system's code loads for the dialogs and the shell, comes from
// System32 alone; those of `loadedByName` are loaded from there at once.
void keepDllSearchInSystem32(std::span<const wchar_t* const> loadedByName);

// A function of a loaded DLL by its name, as the type `Call` it has; null
// when the DLL or the function is not there.
template <typename Call>
Call lookUp(HMODULE module, const char* name) {
    if (module == nullptr) return nullptr;
    return reinterpret_cast<Call>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// A DLL of System32 (one of the lists above), loaded from there by its full
// path and kept for the process's life; null when it cannot be loaded.
HMODULE systemLibrary(const wchar_t* name);
