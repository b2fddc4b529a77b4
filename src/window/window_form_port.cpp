#include "window/window_form_port.h"

#include "window/control_ids.h"
#include "window/control_text.h"
#include "window/message_box.h"
#include "window/save_dialog.h"

WindowFormPort::WindowFormPort(HWND mainWindow, TaskbarProgress& taskbar)
    : main_(mainWindow), taskbar_(taskbar), uiThread_(GetCurrentThreadId()) {}

void WindowFormPort::onUiThread(const std::function<void()>& call) {
    if (GetCurrentThreadId() == uiThread_) return call();
    carried_.carry(main_, call);
}

template <typename Call>
auto WindowFormPort::resultOnUiThread(Call call) -> decltype(call()) {
    decltype(call()) result{};
    onUiThread([&] { result = call(); });
    return result;
}

std::string WindowFormPort::controlText(int id) {
    return resultOnUiThread([&] { return windowText(GetDlgItem(main_, id)); });
}

std::string WindowFormPort::pathText() {
    return resultOnUiThread([&] { return windowName(GetDlgItem(main_, ID_PATH_EDIT)); });
}

void WindowFormPort::setPathText(const std::string& text) {
    onUiThread([&] { setWindowText(GetDlgItem(main_, ID_PATH_EDIT), text); });
}

std::string WindowFormPort::passwordText() {
    return controlText(ID_PASSWORD_EDIT);
}

std::string WindowFormPort::confirmText() {
    return controlText(ID_CONFIRM_EDIT);
}

void WindowFormPort::setTitle(const std::string& text) {
    onUiThread([&] { setWindowText(main_, text); });
}

// Once stopped, the session is ending: a box would hold it up, and there is
// no one to read it.
void WindowFormPort::showMessageBox(const std::string& text, MessageKind kind,
                                    const std::string& title) {
    onUiThread([&] {
        if (!stopped_) ::showMessageBox(main_, text, kind, title);
    });
}

// The dialog's overwrite prompt asked leave for what has the chosen name.
// Once stopped, the dialog is cancelled before it opens.
std::optional<SaveChoice> WindowFormPort::runSaveDialog(const SaveDialogPreset& preset) {
    const std::optional<std::string> path = resultOnUiThread([&]() -> std::optional<std::string> {
        if (stopped_) return std::nullopt;
        return showSaveDialog(main_, preset);
    });
    if (!path) return std::nullopt;
    return SaveChoice{*path, true};
}

void WindowFormPort::showProgress(const Progress& progress) {
    onUiThread([&] { taskbar_.show(main_, progress); });
}
