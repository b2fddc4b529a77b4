#pragma once

#include <windows.h>

// The main window's private messages. Any program on the desktop can send
// them, so neither carries anything: each only says where to look in the
// process.
// Calls wait in the window's CarriedCalls for the UI thread to run them.
inline constexpr UINT PORT_CALL_MESSAGE = WM_APP + 1;
// A worker may have finished its operation; whether it has, the worker itself
// says, through the window's own state.
inline constexpr UINT WORKER_DONE_MESSAGE = WM_APP + 2;
