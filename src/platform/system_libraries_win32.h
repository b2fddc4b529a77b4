#pragma once

#include <windows.h>

// Windows takes a KnownDLL from System32 whatever the program's folder
// holds, but looks for any other DLL in the program's folder first: a
// program unpacked where downloads land would load a DLL of that name
// lying beside it. So the programs link only KnownDLLs (and the common
// controls, which the manifest takes from the side-by-side store), and the
// DLLs below, the only others they use, are loaded from System32 by
// systemLibrary.
inline constexpr wchar_t CRYPT32_DLL[] = L"crypt32.dll";
inline constexpr const wchar_t* SYSTEM32_ONLY_DLLS[] = {CRYPT32_DLL};

// The first thing each program does, before its runtime and static objects
// start: every DLL the process loads by name from then on, its own and
// those the system's code loads for the dialogs and the shell, comes from
// System32 alone.
void keepDllSearchInSystem32();

// A function of a loaded DLL by its name, as the type `Call` it has; null
// when the DLL or the function is not there.
template <typename Call>
Call lookUp(HMODULE module, const char* name) {
    if (module == nullptr) return nullptr;
    return reinterpret_cast<Call>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// One of SYSTEM32_ONLY_DLLS, loaded from System32 and kept for the process's
// life; null when it cannot be loaded.
HMODULE systemLibrary(const wchar_t* name);
