#pragma once

#include <windows.h>

// Hands one message of the UI thread to its window. Keys meant for the main
// window's controls go through the dialog manager first, so that Tab,
// Shift+Tab and the arrow keys move between the controls as in a dialog and
// Tab never reaches an edit box. Enter and Escape come to the window as IDOK
// and IDCANCEL, which it leaves unanswered: with two actions side by side
// neither is the default. A push button that has the focus takes Enter
// itself, as in any dialog.
void dispatchUiMessage(HWND mainWindow, MSG& message);
