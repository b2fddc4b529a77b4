// A DLL planted beside a program under the name of a system DLL, to see
// whether the program loads it: when it is loaded it leaves an empty file,
// its own path and ".loaded", and does nothing else. Its exports are the
// calls the programs make into DLLs they must take from System32 only
// (stand_in_dll.def), so that a program that links one of those DLLs starts
// with the stand-in and shows it; each of them fails.
#include <windows.h>

namespace {

wchar_t markPath[MAX_PATH + 16];

}  // namespace

extern "C" BOOL WINAPI standInEntry(HINSTANCE self, DWORD reason, void*) {
    if (reason != DLL_PROCESS_ATTACH) return TRUE;
    const DWORD length = GetModuleFileNameW(self, markPath, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return TRUE;
    lstrcpyW(markPath + length, L".loaded");
    const HANDLE mark = CreateFileW(markPath, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (mark != INVALID_HANDLE_VALUE) CloseHandle(mark);
    return TRUE;
}

extern "C" BOOL WINAPI standInFails() {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
}
