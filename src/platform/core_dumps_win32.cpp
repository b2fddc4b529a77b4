#include <windows.h>

#include "platform/core_dumps.h"

namespace {

// Ends the process with the fault's own code, as Windows would, before
// Windows Error Reporting is called to report it (and take its dump).
LONG WINAPI endWithoutReport(EXCEPTION_POINTERS* fault) {
    TerminateProcess(GetCurrentProcess(), fault->ExceptionRecord->ExceptionCode);
    return EXCEPTION_CONTINUE_SEARCH;
}

}  // namespace

void refuseMemoryDumps() {
    SetErrorMode(GetErrorMode() | SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    SetUnhandledExceptionFilter(endWithoutReport);
}
