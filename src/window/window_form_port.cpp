#include "window/window_form_port.h"

#include <functional>
#include <type_traits>

#include "window/control_ids.h"
#include "window/control_text.h"
#include "window/message_box.h"
#include "window/save_dialog.h"
#include "window/window_messages.h"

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

std::string WindowFormPort::pathText() {
    return controlText(ID_PATH_EDIT);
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

void WindowFormPort::showMessageBox(const std::string& text, MessageKind kind,
                                    const std::string& title) {
    onUiThread([&] { ::showMessageBox(main_, text, kind, title); });
}

// The dialog's overwrite prompt asked leave for what has the chosen name.
std::optional<SaveChoice> WindowFormPort::runSaveDialog(const SaveDialogPreset& preset) {
    const std::optional<std::string> path =
        onUiThread([&] { return showSaveDialog(main_, preset); });
    if (!path) return std::nullopt;
    return SaveChoice{*path, true};
}

void WindowFormPort::showProgress(const Progress& progress) {
    onUiThread([&] { taskbar_.show(main_, progress); });
}
