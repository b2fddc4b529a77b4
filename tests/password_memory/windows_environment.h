#pragma once

#include <windows.h>

#include "platform/dpapi_protection_win32.h"
#include "platform/registry_win32.h"

// The real current user's hive of this run's private Wine prefix and real
// DPAPI, starting with nothing under software\kelto.
struct WindowsEnvironment {
    WindowsEnvironment() { RegDeleteTreeW(HKEY_CURRENT_USER, L"software\\kelto"); }
    WindowsRegistry registry;
    DpapiProtection protection;
};
