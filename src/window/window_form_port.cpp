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

// The decision is taken on the UI thread, where the question is asked: a
// call that a worker carried there may run inside the question's own loop.
template <typename Show>
void WindowFormPort::showOnUiThread(Shown shown, Show show) {
    // The UI thread's own boxes, which no question can hold up.
    const bool fromWorker = GetCurrentThreadId() != uiThread_;
    for (;;) {
        bool held = false;
        onUiThread([&] {
            held = fromWorker && showing_ == Showing::HeldForAnAnswer;
            const bool shows = showing_ == Showing::Everything ||
                               (showing_ == Showing::BoxesOnly && shown == Shown::Box) ||
                               (showing_ == Showing::HeldForAnAnswer && !fromWorker);
            if (shows) show();
        });
        if (!held) return;
        std::unique_lock lock(showingMutex_);
        showingChanged_.wait(lock, [&] { return showing_ != Showing::HeldForAnAnswer; });
    }
}

void WindowFormPort::changeShowing(std::optional<Showing> from, Showing to) {
    {
        const std::lock_guard lock(showingMutex_);
        if (from && showing_ != *from) return;
        showing_ = to;
    }
    showingChanged_.notify_all();
}

void WindowFormPort::stopOperations() {
    changeShowing(std::nullopt, Showing::Nothing);
}

void WindowFormPort::holdWhileAsking() {
    changeShowing(Showing::Everything, Showing::HeldForAnAnswer);
}

void WindowFormPort::answered(bool stopped) {
    changeShowing(Showing::HeldForAnAnswer, stopped ? Showing::BoxesOnly : Showing::Everything);
}

// Once the operations are stopped, the session is ending: a box would hold
// it up, and there is no one to read it.
void WindowFormPort::showMessageBox(const std::string& text, MessageKind kind,
                                    const std::string& title) {
    showOnUiThread(Shown::Box, [&] { ::showMessageBox(main_, text, kind, title); });
}

// The dialog's overwrite prompt asked leave for what has the chosen name.
// Once stopped, the dialog is cancelled before it opens.
std::optional<SaveChoice> WindowFormPort::runSaveDialog(const SaveDialogPreset& preset) {
    std::optional<std::string> path;
    showOnUiThread(Shown::Dialog, [&] { path = showSaveDialog(main_, preset); });
    if (!path) return std::nullopt;
    return SaveChoice{*path, true};
}

void WindowFormPort::showProgress(const Progress& progress) {
    onUiThread([&] { taskbar_.show(main_, progress); });
}
