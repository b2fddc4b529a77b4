#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "wait_limit.h"

// A message box of the program as the user sees it.
struct MessageBoxSeen {
    HWND window = nullptr;
    std::string title;
    std::string text;
    bool hasIcon = false;
};

// The program's message box if one is up: a dialog holding the static text
// that the system's message box gives the identifier 0xFFFF.
[[nodiscard]] std::optional<MessageBoxSeen> messageBoxUp(DWORD processId);
// The program's message box, once one is up.
[[nodiscard]] std::optional<MessageBoxSeen> waitForMessageBox(DWORD processId);

// True when the box shows this button (IDOK, IDYES, IDNO...).
[[nodiscard]] bool hasButton(const MessageBoxSeen& box, int button);

// Presses the box's button and waits until the box has gone; false if it stays.
[[nodiscard]] bool pressButton(const MessageBoxSeen& box, int button);
[[nodiscard]] inline bool pressOk(const MessageBoxSeen& box) {
    return pressButton(box, IDOK);
}
