#pragma once

#include <windows.h>

#include <chrono>
#include <optional>
#include <string>

#include "window/e2e/poll.h"

// A message box of the program as the user sees it.
struct MessageBoxSeen {
    HWND window = nullptr;
    std::string title;
    std::string text;
    bool hasIcon = false;
};

// The program's message box, once one is up: a dialog holding the static
// text that the system's message box gives the identifier 0xFFFF.
[[nodiscard]] std::optional<MessageBoxSeen> waitForMessageBox(
    DWORD processId, std::chrono::milliseconds limit = kWaitLimit);

// Presses the box's OK and waits until it has gone; false if it stays.
[[nodiscard]] bool pressOk(const MessageBoxSeen& box);
