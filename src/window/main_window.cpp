#include "window/main_window.h"

#include <commctrl.h>

#include <utility>

#include "operations/decrypt_operation.h"
#include "operations/encrypt_operation.h"
#include "operations/notify.h"
#include "operations/program_title.h"
#include "operations/start_worker.h"
#include "pipeline/operation_settings.h"
#include "platform/wide_text_win32.h"
#include "window/about_text.h"
#include "window/always_on_top.h"
#include "window/control_ids.h"
#include "window/dpi.h"
#include "window/layout.h"
#include "window/message_box.h"
#include "window/open_dialog.h"
#include "window/path_hint.h"
#include "window/resources/resource_ids.h"
#include "window/stop_question.h"
#include "window/window_messages.h"

namespace {

constexpr wchar_t CLASS_NAME[] = L"MorvaneMainWindow";
constexpr DWORD FRAME_STYLE = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

HICON programIcon(HINSTANCE instance, int metric) {
    return static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(IDI_MORVANE), IMAGE_ICON,
                                         GetSystemMetrics(metric), GetSystemMetrics(metric),
                                         LR_DEFAULTCOLOR | LR_SHARED));
}

bool registerWindowClass(HINSTANCE instance, WNDPROC procedure) {
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    windowClass.hIcon = programIcon(instance, SM_CXICON);
    windowClass.hIconSm = programIcon(instance, SM_CXSMICON);
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = CLASS_NAME;
    return RegisterClassExW(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

void setOperationButtonsEnabled(HWND window, bool enabled) {
    EnableWindow(GetDlgItem(window, ID_ENCRYPT_BUTTON), enabled);
    EnableWindow(GetDlgItem(window, ID_DECRYPT_BUTTON), enabled);
}

// The cursor changes at once, not at the mouse's next move.
void refreshCursor(HWND window) {
    POINT point{};
    if (!GetCursorPos(&point)) return;
    const HWND under = WindowFromPoint(point);
    if (under == window || IsChild(window, under)) {
        SendMessageW(under, WM_SETCURSOR, reinterpret_cast<WPARAM>(under),
                     MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    }
}

}  // namespace

MainWindow::MainWindow(const TextCipher& cipher, Registry& registry, SecretProtection& protection,
                       TaskbarProgress& taskbar)
    : cipher_(cipher), registry_(registry), protection_(protection), taskbar_(taskbar) {}

MainWindow::~MainWindow() {
    if (window_ != nullptr) DestroyWindow(window_);
}

bool MainWindow::create(int showCommand, const std::vector<std::string>& arguments) {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    workerIdle_.reset(CreateEventW(nullptr, TRUE, TRUE, nullptr));
    if (!workerIdle_ || !registerWindowClass(instance, procedure)) return false;
    // Always on top from the start, as the pressed-in 置顶 box says.
    if (CreateWindowExW(WS_EX_TOPMOST, CLASS_NAME, widen(PROGRAM_TITLE).c_str(), FRAME_STYLE,
                        WINDOW_POSITION.x, WINDOW_POSITION.y, WINDOW_SIZE.cx, WINDOW_SIZE.cy,
                        nullptr, nullptr, instance, this) == nullptr) {
        return false;
    }
    ShowWindow(window_, showCommand);
    startUp(arguments);
    return true;
}

LRESULT CALLBACK MainWindow::procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* self =
            static_cast<MainWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        self->window_ = window;
        self->port_.emplace(window, self->taskbar_);
        self->passwordBoxes_.emplace(window, self->names_);
        self->passwordMemory_.emplace(*self->passwordBoxes_, self->cipher_, self->registry_,
                                      self->protection_);
        self->focus_.emplace(window);
    }
    auto* self = reinterpret_cast<MainWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self == nullptr) return DefWindowProcW(window, message, wParam, lParam);
    return self->handleMessage(message, wParam, lParam);
}

LRESULT MainWindow::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            createControls();
            applyDpi(windowDpi(window_));
            return 0;
        case WM_DPICHANGED: {
            const RECT& suggested = *reinterpret_cast<const RECT*>(lParam);
            SetWindowPos(window_, nullptr, suggested.left, suggested.top,
                         suggested.right - suggested.left, suggested.bottom - suggested.top,
                         SWP_NOZORDER | SWP_NOACTIVATE);
            applyDpi(HIWORD(wParam));
            return 0;
        }
        case WM_COMMAND:
            if (HIWORD(wParam) == BN_CLICKED) onCommand(LOWORD(wParam));
            if (HIWORD(wParam) == EN_SETFOCUS) onEditFocus(LOWORD(wParam));
            return 0;
        case WM_ACTIVATE:
            if (LOWORD(wParam) == WA_INACTIVE) focus_->keepCurrent();
            // On activation this gives the window itself the focus, which
            // WM_SETFOCUS hands on.
            return DefWindowProcW(window_, message, wParam, lParam);
        case WM_SETFOCUS:
            focus_->restoreIfLost();
            return 0;
        case WM_DROPFILES:
            onDropFiles(reinterpret_cast<HDROP>(wParam));
            return 0;
        case PORT_CALL_MESSAGE:
            port_->carriedCalls().runWaiting();
            return 0;
        case WORKER_DONE_MESSAGE:
            onWorkerDone();
            return 0;
        case WM_SETCURSOR:
            if (onSetCursor()) return TRUE;
            return DefWindowProcW(window_, message, wParam, lParam);
        case WM_CLOSE:
            onClose();
            return 0;
        case WM_QUERYENDSESSION:
            // The session may end: an operation is stopped only once it does,
            // as another program may still refuse.
            return TRUE;
        case WM_ENDSESSION:
            if (wParam) onSessionEnd();
            return 0;
        case WM_DESTROY:
            forgetControlNames();
            return 0;
        case WM_NCDESTROY: {
            const HWND window = std::exchange(window_, nullptr);
            SetWindowLongPtrW(window, GWLP_USERDATA, 0);
            PostQuitMessage(0);
            return DefWindowProcW(window, message, wParam, lParam);
        }
        default:
            return DefWindowProcW(window_, message, wParam, lParam);
    }
}

void MainWindow::createControls() {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    for (const ControlDesign& control : controlDesigns()) {
        const HWND child = CreateWindowExW(
            control.exStyle, control.className, widen(control.caption).c_str(),
            WS_CHILD | WS_VISIBLE | control.style, 0, 0, 0, 0, window_,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(control.id)), instance, nullptr);
        names_.name(child, control.accessibleName);
    }
    // Behind the seven controls it frames.
    SetWindowPos(GetDlgItem(window_, ID_PASSWORD_GROUP), HWND_BOTTOM, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    for (const int id : {ID_PASSWORD_EDIT, ID_CONFIRM_EDIT}) {
        SendDlgItemMessageW(window_, id, EM_SETPASSWORDCHAR, L'*', 0);
    }
    SendDlgItemMessageW(window_, ID_ON_TOP_CHECK, BM_SETCHECK, BST_CHECKED, 0);
}

void MainWindow::forgetControlNames() {
    for (const ControlDesign& control : controlDesigns()) {
        names_.forget(GetDlgItem(window_, control.id));
    }
}

void MainWindow::applyDpi(int dpi) {
    RECT frame{};
    GetWindowRect(window_, &frame);
    if (frame.right - frame.left != scaled(WINDOW_SIZE.cx, dpi) ||
        frame.bottom - frame.top != scaled(WINDOW_SIZE.cy, dpi)) {
        SetWindowPos(window_, nullptr, 0, 0, scaled(WINDOW_SIZE.cx, dpi),
                     scaled(WINDOW_SIZE.cy, dpi), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    UniqueFont font = messageFont(dpi);
    for (const ControlDesign& control : controlDesigns()) {
        const HWND child = GetDlgItem(window_, control.id);
        const RECT place = controlRect(control, dpi);
        SetWindowPos(child, nullptr, place.left, place.top, place.right - place.left,
                     place.bottom - place.top, SWP_NOZORDER | SWP_NOACTIVATE);
        SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font.get()), TRUE);
    }
    // The controls now use the new font; the old one may go.
    font_ = std::move(font);
    icons_.show(window_, dpi);
}

void MainWindow::startUp(const std::vector<std::string>& arguments) {
    DragAcceptFiles(window_, TRUE);
    passwordMemory_->restoreAtStart();
    if (!arguments.empty() && !arguments.front().empty()) port_->setPathText(arguments.front());
    // With a file named, the password is what comes next.
    const HWND pathBox = GetDlgItem(window_, ID_PATH_EDIT);
    focus_->keep(holdsPathHint(pathBox) ? pathBox : GetDlgItem(window_, ID_PASSWORD_EDIT));
    focus_->restoreIfLost();
}

void MainWindow::onCommand(int id) {
    switch (id) {
        case ID_BROWSE_BUTTON:
            browse();
            break;
        case ID_ENCRYPT_BUTTON:
            startOperation<EncryptOperation>();
            break;
        case ID_DECRYPT_BUTTON:
            startOperation<DecryptOperation>();
            break;
        case ID_ON_TOP_CHECK:
            setAlwaysOnTop(window_, isChecked(ID_ON_TOP_CHECK));
            break;
        case ID_ABOUT_BUTTON:
            notify(*port_, aboutText(), MessageKind::Plain, "Morvane 最终版");
            break;
        case ID_SHOW_CHECK:
            showPasswords(isChecked(ID_SHOW_CHECK));
            break;
        case ID_REMEMBER_BUTTON:
            passwordMemory_->toggle();
            break;
        default:
            break;
    }
}

void MainWindow::onEditFocus(int id) {
    if (id == ID_PATH_EDIT) selectPathHint(GetDlgItem(window_, id));
}

void MainWindow::onDropFiles(HDROP drop) {
    // Of several files dropped at once, the first is taken.
    const UINT length = DragQueryFileW(drop, 0, nullptr, 0);
    if (length > 0) {
        std::wstring path(length + 1, L'\0');
        const UINT copied = DragQueryFileW(drop, 0, path.data(), length + 1);
        path.resize(copied);
        port_->setPathText(narrowName(path));
    }
    DragFinish(drop);
}

// Closed while an operation works, the window asks first whether to stop
// it. Ending the process mid-write would leave half an output file, and
// waiting here would deadlock the worker's calls through the port: once
// told to stop, the operation removes what it was writing, and the window
// closes when the worker reports back.
void MainWindow::onClose() {
    if (!operationRunning_) {
        DestroyWindow(window_);
        return;
    }
    // Asked once. While a box or dialog of the window is open, the question
    // too, the window is disabled and its X cannot be clicked: a close that
    // comes all the same, from another program, leaves that box to be
    // answered first.
    if (closeRequested_ || !IsWindowEnabled(window_)) return;
    // A close sent from another program has its answer now, not once the
    // user has answered.
    ReplyMessage(0);
    port_->holdWhileAsking();
    const bool stop = askYesOrNo(window_, STOP_QUESTION, STOP_QUESTION_TITLE);
    // The session may have ended meanwhile, and taken the window with it.
    if (closeRequested_) return;
    if (stop) {
        operationStop_.request_stop();
        closeRequested_ = true;
    }
    port_->answered(stop);
    // The operation may have ended while the question was open.
    if (closeRequested_ && !operationRunning_) DestroyWindow(window_);
}

// The message may come from any program: the worker's own event says
// whether it has ended.
void MainWindow::onWorkerDone() {
    if (!operationRunning_ || WaitForSingleObject(workerIdle_.get(), 0) != WAIT_OBJECT_0) return;
    operationRunning_ = false;
    setOperationButtonsEnabled(window_, true);
    refreshCursor(window_);
    focus_->restoreIfLost();
    if (closeRequested_) DestroyWindow(window_);
}

// Windows may end the process at any moment once this returns, which would
// leave an operation's temporary file behind: the operation is stopped at
// its next step, removes what it was writing and ends, its last calls
// answered here meanwhile, and then the program ends. A worker
// that waits for a box or dialog of its own, inside whose message loop this
// runs, cannot go on until this returns; it is stopped when it does, if
// the process is still there.
void MainWindow::onSessionEnd() {
    operationStop_.request_stop();
    port_->stopOperations();
    closeRequested_ = true;
    if (!operationRunning_) {
        DestroyWindow(window_);
        return;
    }
    if (!port_->carriedCalls().inCall()) waitForWorkerEnd();
    onWorkerDone();
}

// The worker's calls are sent to this thread, which answers them while it
// waits; nothing else is taken from its queue.
void MainWindow::waitForWorkerEnd() {
    const HANDLE idle = workerIdle_.get();
    do {
        MSG message;
        PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    } while (MsgWaitForMultipleObjects(1, &idle, FALSE, INFINITE, QS_SENDMESSAGE) ==
             WAIT_OBJECT_0 + 1);
}

// While an operation works, the window stays in use: the pointer says so
// with the working-in-background cursor over the window and its controls,
// whose own WM_SETCURSOR comes here first.
bool MainWindow::onSetCursor() {
    if (!operationRunning_) return false;
    SetCursor(LoadCursorW(nullptr, IDC_APPSTARTING));
    return true;
}

// One operation at a time: two runs writing the same output would interfere.
// Disabled buttons are not enough, as a click queued before they were
// disabled still arrives.
template <typename Operation>
void MainWindow::startOperation() {
    if (operationRunning_) return;
    operationRunning_ = true;
    // Disabling the button that has the focus leaves no control with it; it
    // goes back there when the buttons come back.
    focus_->keepCurrent();
    setOperationButtonsEnabled(window_, false);
    refreshCursor(window_);
    ResetEvent(workerIdle_.get());
    operationStop_ = std::stop_source();
    OperationSettings settings = OperationSettings::standard();
    settings.stop = operationStop_.get_token();
    startWorker([this, settings, window = window_, idle = workerIdle_.get()] {
        Operation(*port_, settings).run();
        SetEvent(idle);
        PostMessageW(window, WORKER_DONE_MESSAGE, 0, 0);
    });
}

void MainWindow::browse() {
    if (const std::optional<std::string> path = showOpenDialog(window_)) port_->setPathText(*path);
}

void MainWindow::showPasswords(bool shown) {
    for (const int id : {ID_PASSWORD_EDIT, ID_CONFIRM_EDIT}) {
        const HWND edit = GetDlgItem(window_, id);
        SendMessageW(edit, EM_SETPASSWORDCHAR, shown ? 0 : L'*', 0);
        InvalidateRect(edit, nullptr, TRUE);
    }
}

bool MainWindow::isChecked(int id) const {
    return SendDlgItemMessageW(window_, id, BM_GETCHECK, 0, 0) == BST_CHECKED;
}
