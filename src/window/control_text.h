#pragma once

#include <windows.h>

#include <string>

// A control's or window's text as the program's UTF-8, and back. A box may
// hold a password, so the UTF-16 copy made on the way is wiped.
std::string windowText(HWND window);
void setWindowText(HWND window, const std::string& text);
