#include "platform/system_libraries_win32.h"

// The C runtime's entry for a windowed program (with -municode, one with
// wWinMain): it starts the runtime and the static objects, then calls
// wWinMain.
extern "C" int WinMainCRTStartup();

// The process's entry point (see the link options): the DLL search is kept
// to System32 before any code of the runtime or of a static object's
// constructor runs, as any of them may load a DLL by name, and the DLLs that
// the window's system code loads by name are there before it asks.
extern "C" int morvaneWindowStart() {
    keepDllSearchInSystem32(WINDOW_LOADS_BY_NAME);
    return WinMainCRTStartup();
}
