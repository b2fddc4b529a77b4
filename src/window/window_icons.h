#pragma once

#include <windows.h>

#include "platform/unique_handle_win32.h"

struct IconTraits {
    using Handle = HICON;
    static Handle invalid() { return nullptr; }
    static void close(Handle icon) { DestroyIcon(icon); }
};
using UniqueIcon = UniqueHandle<IconTraits>;

// The program's icon in a window's title bar and on its taskbar button, at
// the window's DPI. Its class's icons are of the system's DPI, which a
// window on another monitor, or after the scale was changed, does not have:
// the system would stretch them. The window's own icons go before them.
class WindowIcons {
  public:
    // Both sizes made for the DPI and given to the window; those it had go
    // once it shows the new ones.
    void show(HWND window, int dpi);

  private:
    UniqueIcon large_;
    UniqueIcon small_;
};
