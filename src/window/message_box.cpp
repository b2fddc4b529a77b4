#include "window/message_box.h"

#include "platform/wide_text_win32.h"
#include "window/always_on_top.h"
#include "window/message_box_flags.h"

void showMessageBox(HWND owner, const std::string& text, MessageKind kind,
                    const std::string& title) {
    const bool onTop = isAlwaysOnTop(owner);
    if (onTop) setAlwaysOnTop(owner, false);
    MessageBoxW(owner, widen(text).c_str(), widen(title).c_str(), messageBoxFlags(kind));
    if (onTop) setAlwaysOnTop(owner, true);
}
