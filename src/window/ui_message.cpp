#include "window/ui_message.h"

void dispatchUiMessage(HWND mainWindow, MSG& message) {
    if (mainWindow != nullptr && IsDialogMessageW(mainWindow, &message)) return;
    TranslateMessage(&message);
    DispatchMessageW(&message);
}
