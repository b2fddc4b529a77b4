#pragma once

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "wait_limit.h"

// CreateProcessW for the tests. Under Wine, with many test programs starting
// at once, a start is now and then refused for a moment and succeeds when
// tried again; a test that could not start its program says nothing of the
// program. So a refused start is tried again, less often as it goes on,
// until the wait limit, and a start that still fails says why on standard
// error, where the test's output shows it. `commandLine` is changed as
// CreateProcessW may change it.
inline bool startProcess(const wchar_t* program, std::wstring& commandLine, BOOL inheritHandles,
                         DWORD flags, STARTUPINFOW& startup, PROCESS_INFORMATION& started) {
    const WaitDeadline deadline;
    std::chrono::milliseconds pause{100};
    DWORD error = 0;
    for (int attempt = 1;; ++attempt) {
        std::wstring line = commandLine;
        if (CreateProcessW(program, line.data(), nullptr, nullptr, inheritHandles, flags, nullptr,
                           nullptr, &startup, &started)) {
            commandLine = std::move(line);
            return true;
        }
        error = GetLastError();
        if (deadline.passed()) {
            std::fprintf(stderr, "CreateProcessW failed %d times, the last with error %lu\n",
                         attempt, static_cast<unsigned long>(error));
            SetLastError(error);
            return false;
        }
        std::this_thread::sleep_for(std::min(pause, deadline.left()));
        pause = std::min(pause * 2, std::chrono::milliseconds(2000));
    }
}
