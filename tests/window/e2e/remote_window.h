#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Access to the windows of another process. Every message waits for its
// answer at most the wait limit, so that a hung or dying program fails the
// test rather than blocking the driver.

// The answer to a message, or nothing when the window did not answer.
[[nodiscard]] std::optional<LRESULT> sendTimed(HWND window, UINT message, WPARAM wParam = 0,
                                               LPARAM lParam = 0);

// The window's text through WM_GETTEXT, which the system carries across
// processes; nothing when the window did not answer.
[[nodiscard]] std::optional<std::string> textOf(HWND window);
[[nodiscard]] bool setTextOf(HWND window, std::string_view text);

[[nodiscard]] std::wstring classOf(HWND window);

// Visible top-level windows of the process, in z-order.
[[nodiscard]] std::vector<HWND> topLevelWindowsOf(DWORD processId);

// Visible top-level dialogs (class #32770) of the process: its message boxes
// and its file dialogs, which the system creates as dialogs owned by the
// main window.
[[nodiscard]] std::vector<HWND> dialogsOf(DWORD processId);
