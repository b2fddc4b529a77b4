#pragma once

#include <windows.h>

// The main window's private messages.
// A FormPort call carried over from a worker; lParam points to a std::function<void()>.
inline constexpr UINT kPortCallMessage = WM_APP + 1;
// A worker has finished its operation; the buttons may come back.
inline constexpr UINT kWorkerDoneMessage = WM_APP + 2;
