#include "window/e2e/message_box.h"

#include <dlgs.h>

#include "window/e2e/remote_window.h"

namespace {

constexpr int MESSAGE_TEXT_ID = 0xFFFF;
// The message box's icon is a static control with this identifier; in a box
// without an icon it holds none.
constexpr int MESSAGE_ICON_ID = stc1;

}  // namespace

std::optional<MessageBoxSeen> messageBoxUp(DWORD processId) {
    for (HWND dialog : dialogsOf(processId)) {
        HWND text = GetDlgItem(dialog, MESSAGE_TEXT_ID);
        if (text == nullptr) continue;
        const std::optional<std::string> title = textOf(dialog);
        const std::optional<std::string> body = textOf(text);
        if (!title || !body) continue;
        HWND icon = GetDlgItem(dialog, MESSAGE_ICON_ID);
        const bool hasIcon = icon != nullptr && IsWindowVisible(icon) &&
                             sendTimed(icon, STM_GETICON).value_or(0) != 0;
        return MessageBoxSeen{dialog, *title, *body, hasIcon};
    }
    return std::nullopt;
}

std::optional<MessageBoxSeen> waitForMessageBox(DWORD processId) {
    return pollFor([&] { return messageBoxUp(processId); });
}

bool hasButton(const MessageBoxSeen& box, int button) {
    HWND control = GetDlgItem(box.window, button);
    return control != nullptr && IsWindowVisible(control);
}

bool pressButton(const MessageBoxSeen& box, int button) {
    PostMessageW(box.window, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(box.window, button)));
    return pollFor([&] { return !IsWindow(box.window); });
}
