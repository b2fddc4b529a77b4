#pragma once

#include <windows.h>

#include "wait_limit.h"
#include "window/ui_message.h"

// Runs this thread's messages as the program's message loop does, the main
// window's keyboard handling included, until the condition holds or the
// wait limit has passed; true when it holds. Calls that other threads send
// to this thread's windows are answered meanwhile.
template <typename Condition>
bool pumpUntil(HWND mainWindow, Condition condition) {
    const WaitDeadline deadline;
    while (!condition()) {
        if (deadline.passed()) return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            dispatchUiMessage(mainWindow, message);
        }
    }
    return true;
}

// Takes what a closed window left in this thread's queue, its WM_QUIT
// included, which would otherwise end the next test's message boxes at once.
inline void drainMessages() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
}
