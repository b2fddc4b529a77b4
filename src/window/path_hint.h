#pragma once

#include <windows.h>

// The path box's start-up text: no file has been chosen yet.
inline constexpr char PATH_HINT[] = "可直接拖拽文件到这里";

[[nodiscard]] bool holdsPathHint(HWND pathBox);

// When the path box has just got the focus and still holds the hint, selects
// all of it, so that typing replaces it.
void selectPathHint(HWND pathBox);
