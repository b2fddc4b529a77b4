#pragma once

#include <windows.h>

// The main window's always-on-top state, which the 置顶 box sets.
bool isAlwaysOnTop(HWND window);
void setAlwaysOnTop(HWND window, bool onTop);
