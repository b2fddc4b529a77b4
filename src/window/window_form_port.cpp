#include "window/window_form_port.h"

#include <functional>
#include <type_traits>

#include "platform/secret_text.h"
#include "platform/wide_text_win32.h"
#include "window/control_ids.h"
#include "window/message_box_flags.h"
#include "window/save_dialog.h"
#include "window/window_messages.h"

namespace {

// A box may hold a password: the UTF-16 copy made on the way is wiped.
std::string windowText(HWND window) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    const int copied = GetWindowTextW(window, text.data(), static_cast<int>(text.size()));
    text.resize(static_cast<std::size_t>(copied));
    std::string result = narrow(text);
    wipeSecret(text);
    return result;
}

void setWindowText(HWND window, const std::string& text) {
    std::wstring wide = widen(text);
    SetWindowTextW(window, wide.c_str());
    wipeSecret(wide);
}

}  // namespace

WindowFormPort::WindowFormPort(HWND mainWindow, TaskbarProgress& taskbar)
    : main_(mainWindow), taskbar_(taskbar), uiThread_(GetCurrentThreadId()) {}

template <typename Call>
auto WindowFormPort::onUiThread(Call call) -> decltype(call()) {
    using Result = decltype(call());
    if (GetCurrentThreadId() == uiThread_) return call();
    if constexpr (std::is_void_v<Result>) {
        std::function<void()> carried = call;
        SendMessageW(main_, PORT_CALL_MESSAGE, 0, reinterpret_cast<LPARAM>(&carried));
    } else {
        Result result{};
        std::function<void()> carried = [&] { result = call(); };
        SendMessageW(main_, PORT_CALL_MESSAGE, 0, reinterpret_cast<LPARAM>(&carried));
        return result;
    }
}

void runCarriedCall(LPARAM call) {
    (*reinterpret_cast<std::function<void()>*>(call))();
}

std::string WindowFormPort::controlText(int id) {
    return onUiThread([&] { return windowText(GetDlgItem(main_, id)); });
}

void WindowFormPort::setControlText(int id, const std::string& text) {
    onUiThread([&] { setWindowText(GetDlgItem(main_, id), text); });
}

std::string WindowFormPort::pathText() {
    return controlText(ID_PATH_EDIT);
}

void WindowFormPort::setPathText(const std::string& text) {
    setControlText(ID_PATH_EDIT, text);
}

std::string WindowFormPort::passwordText() {
    return controlText(ID_PASSWORD_EDIT);
}

void WindowFormPort::setPasswordText(const std::string& text) {
    setControlText(ID_PASSWORD_EDIT, text);
}

std::string WindowFormPort::confirmText() {
    return controlText(ID_CONFIRM_EDIT);
}

void WindowFormPort::setConfirmText(const std::string& text) {
    setControlText(ID_CONFIRM_EDIT, text);
}

void WindowFormPort::setTitle(const std::string& text) {
    onUiThread([&] { setWindowText(main_, text); });
}

bool WindowFormPort::isAlwaysOnTop() {
    return onUiThread([&] { return (GetWindowLongPtrW(main_, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; });
}

void WindowFormPort::setAlwaysOnTop(bool flag) {
    onUiThread([&] {
        SetWindowPos(main_, flag ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    });
}

void WindowFormPort::showMessageBox(const std::string& text, MessageKind kind,
                                    const std::string& title) {
    onUiThread([&] {
        MessageBoxW(main_, widen(text).c_str(), widen(title).c_str(), messageBoxFlags(kind));
    });
}

std::optional<std::string> WindowFormPort::runSaveDialog(const SaveDialogPreset& preset) {
    return onUiThread([&] { return showSaveDialog(main_, preset); });
}

std::string WindowFormPort::rememberCaption() {
    return controlText(ID_REMEMBER_BUTTON);
}

void WindowFormPort::setRememberCaption(const std::string& text) {
    setControlText(ID_REMEMBER_BUTTON, text);
}

void WindowFormPort::showProgress(const Progress& progress) {
    onUiThread([&] { taskbar_.show(main_, progress); });
}
