#pragma once

#include <windows.h>

// Hands one message of the UI thread to its window. Keys meant for the main
// window's controls go through the dialog manager first, so that Tab,
// Shift+Tab and the arrow keys move between the controls and Space presses
// buttons, as in a dialog; it also keeps Tab from ever reaching an edit box.
void dispatchUiMessage(HWND mainWindow, MSG& message);
