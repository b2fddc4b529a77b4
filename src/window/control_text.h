#pragma once

#include <windows.h>

#include <string>

// A control's or window's text as the program's UTF-8, and back. A box may
// hold a password, so the UTF-16 copy made on the way is wiped.
std::string windowText(HWND window);
// A box's text that names a file, narrowed as a name (narrowName): one that
// is not valid UTF-16 names no file, rather than another one.
std::string windowName(HWND window);
void setWindowText(HWND window, const std::string& text);
