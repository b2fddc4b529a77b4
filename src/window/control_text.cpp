#include "window/control_text.h"

#include "platform/secret_text.h"
#include "platform/wide_text_win32.h"

std::string windowText(HWND window) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    const int copied = GetWindowTextW(window, text.data(), static_cast<int>(text.size()));
    text.resize(static_cast<std::size_t>(copied));
    std::string result = narrow(text);
    wipeSecret(text);
    return result;
}

std::string windowName(HWND window) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return narrowName(text);
}

void setWindowText(HWND window, const std::string& text) {
    std::wstring wide = widen(text);
    SetWindowTextW(window, wide.c_str());
    wipeSecret(wide);
}
