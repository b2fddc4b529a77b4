#include "platform/system_libraries_win32.h"

// The C runtime's entry for a console program: it starts the runtime and the
// static objects, then calls main.
extern "C" int mainCRTStartup();

// The process's entry point (see the link options): the DLL search is kept
// to System32 before any code of the runtime or of a static object's
// constructor runs, as any of them may load a DLL by name.
extern "C" int morvaneCliStart() {
    keepDllSearchInSystem32(CONSOLE_LOADS_BY_NAME);
    return mainCRTStartup();
}
