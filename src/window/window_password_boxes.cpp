#include "window/window_password_boxes.h"

#include "window/control_ids.h"
#include "window/control_text.h"

std::string WindowPasswordBoxes::passwordText() {
    return windowText(GetDlgItem(main_, ID_PASSWORD_EDIT));
}

void WindowPasswordBoxes::setPasswordText(const std::string& text) {
    setWindowText(GetDlgItem(main_, ID_PASSWORD_EDIT), text);
}

void WindowPasswordBoxes::setConfirmText(const std::string& text) {
    setWindowText(GetDlgItem(main_, ID_CONFIRM_EDIT), text);
}

// The button says what a click does, and so does its name.
void WindowPasswordBoxes::setRememberCaption(const std::string& text) {
    const HWND button = GetDlgItem(main_, ID_REMEMBER_BUTTON);
    setWindowText(button, text);
    names_.name(button, text);
}
