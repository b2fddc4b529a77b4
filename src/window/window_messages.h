#pragma once

#include <windows.h>

// The main window's private messages.
// A FormPort call carried over from a worker; lParam points to a std::function<void()>.
inline constexpr UINT PORT_CALL_MESSAGE = WM_APP + 1;
// A worker has finished its operation; the buttons may come back.
inline constexpr UINT WORKER_DONE_MESSAGE = WM_APP + 2;
