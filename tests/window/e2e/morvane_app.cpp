#include "window/e2e/morvane_app.h"

#include <chrono>
#include <utility>

#include "platform/wide_text_win32.h"
#include "started_process_win32.h"
#include "wait_limit.h"
#include "window/control_ids.h"
#include "window/e2e/remote_window.h"

namespace {

// Quotes one argument by the rules the C runtime splits a command line with:
// backslashes are literal except before a quote, where they are doubled.
std::wstring quoted(const std::wstring& argument) {
    std::wstring result = L"\"";
    std::size_t backslashes = 0;
    for (wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        result.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        result += c;
    }
    result.append(backslashes * 2, L'\\');
    return result + L"\"";
}

// The program's main window is the one holding the path box; Wine may give
// the process other top-level windows of its own.
HWND findMainWindow(DWORD processId) {
    for (HWND window : topLevelWindowsOf(processId)) {
        if (GetDlgItem(window, ID_PATH_EDIT) != nullptr) return window;
    }
    return nullptr;
}

}  // namespace

// The build gives the Linux path of the executable; Wine shows the Linux root
// as drive Z:.
std::string morvaneExePath() {
    std::string path = std::string("Z:") + MORVANE_EXE;
    for (char& c : path) {
        if (c == '/') c = '\\';
    }
    return path;
}

MorvaneApp::MorvaneApp(const std::vector<std::string>& arguments, const std::string& programPath) {
    const std::wstring program = widen(programPath);
    std::wstring commandLine = quoted(program);
    for (const std::string& argument : arguments) commandLine += L" " + quoted(widen(argument));

    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION started{};
    if (!startProcess(program.c_str(), commandLine, FALSE, 0, startup, started)) {
        return;
    }
    UniqueKernelHandle thread(started.hThread);
    process_.reset(started.hProcess);
    waitForMainWindow();
}

MorvaneApp::MorvaneApp(UniqueKernelHandle process) : process_(std::move(process)) {
    if (process_) waitForMainWindow();
}

void MorvaneApp::waitForMainWindow() {
    processId_ = GetProcessId(process_.get());
    WaitForInputIdle(process_.get(), static_cast<DWORD>(waitLimit().count()));
    main_ = pollFor([&] { return findMainWindow(processId_); });
}

MorvaneApp::~MorvaneApp() {
    if (process_ && !hasExited()) {
        TerminateProcess(process_.get(), 1);
        WaitForSingleObject(process_.get(), static_cast<DWORD>(waitLimit().count()));
    }
}

std::optional<std::string> MorvaneApp::text(int id) const {
    return textOf(control(id));
}

std::optional<std::string> MorvaneApp::title() const {
    return textOf(main_);
}

bool MorvaneApp::setText(int id, std::string_view text) const {
    return setTextOf(control(id), text);
}

void MorvaneApp::click(int id) const {
    PostMessageW(control(id), BM_CLICK, 0, 0);
}

void MorvaneApp::postCommand(int id) const {
    PostMessageW(main_, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                 reinterpret_cast<LPARAM>(control(id)));
}

bool MorvaneApp::isChecked(int id) const {
    return sendTimed(control(id), BM_GETCHECK) == BST_CHECKED;
}

bool MorvaneApp::isTopMost() const {
    return (GetWindowLongPtrW(main_, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
}

std::optional<wchar_t> MorvaneApp::passwordChar(int id) const {
    const std::optional<LRESULT> mask = sendTimed(control(id), EM_GETPASSWORDCHAR);
    if (!mask) return std::nullopt;
    return static_cast<wchar_t>(*mask);
}

std::optional<int> MorvaneApp::focusedControl() const {
    GUITHREADINFO thread{};
    thread.cbSize = sizeof(thread);
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(main_, nullptr), &thread) ||
        thread.hwndFocus == nullptr || GetParent(thread.hwndFocus) != main_) {
        return std::nullopt;
    }
    return GetDlgCtrlID(thread.hwndFocus);
}

void MorvaneApp::close() const {
    PostMessageW(main_, WM_CLOSE, 0, 0);
}

bool MorvaneApp::waitForExit() const {
    return WaitForSingleObject(process_.get(), static_cast<DWORD>(waitLimit().count())) ==
           WAIT_OBJECT_0;
}

bool MorvaneApp::hasExited() const {
    return WaitForSingleObject(process_.get(), 0) == WAIT_OBJECT_0;
}
