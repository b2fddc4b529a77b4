#include "window/message_box.h"

#include "platform/wide_text_win32.h"
#include "window/always_on_top.h"
#include "window/message_box_flags.h"

namespace {

int boxBeforeOwner(HWND owner, const std::string& text, const std::string& title, UINT flags) {
    const bool onTop = isAlwaysOnTop(owner);
    if (onTop) setAlwaysOnTop(owner, false);
    const int answer = MessageBoxW(owner, widen(text).c_str(), widen(title).c_str(), flags);
    if (onTop) setAlwaysOnTop(owner, true);
    return answer;
}

}  // namespace

void showMessageBox(HWND owner, const std::string& text, MessageKind kind,
                    const std::string& title) {
    boxBeforeOwner(owner, text, title, messageBoxFlags(kind));
}

bool askYesOrNo(HWND owner, const std::string& text, const std::string& title) {
    return boxBeforeOwner(owner, text, title, MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) == IDYES;
}
