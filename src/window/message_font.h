#pragma once

#include <windows.h>

#include "platform/unique_handle_win32.h"

struct FontTraits {
    using Handle = HFONT;
    static Handle invalid() { return nullptr; }
    static void close(Handle font) { DeleteObject(font); }
};
using UniqueFont = UniqueHandle<FontTraits>;

// The system's message font, sized for the DPI.
UniqueFont messageFont(int dpi);
