#include "release/uninstaller_window.h"

#include <vector>

#include "platform/wide_text_win32.h"
#include "release/release_files.h"
#include "started_process_win32.h"
#include "wait_limit.h"
#include "window/e2e/remote_window.h"

namespace {

// The identifiers NSIS gives its main window's buttons.
constexpr int NEXT_BUTTON = 1;

struct Search {
    HANDLE job;
    HWND found = nullptr;
};

BOOL CALLBACK findRunsWindow(HWND window, LPARAM context) {
    auto& search = *reinterpret_cast<Search*>(context);
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    if (!IsWindowVisible(window) || classOf(window) != L"#32770") return TRUE;
    // Wine's IsProcessInJob asks for more than the limited right.
    const UniqueKernelHandle process(OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, processId));
    BOOL inJob = FALSE;
    if (process && IsProcessInJob(process.get(), search.job, &inJob) && inJob) {
        search.found = window;
        return FALSE;
    }
    return TRUE;
}

struct BoxSearch {
    std::wstring caption;
    HWND found = nullptr;
};

BOOL CALLBACK findCheckBox(HWND window, LPARAM context) {
    auto& search = *reinterpret_cast<BoxSearch*>(context);
    const LONG_PTR type = GetWindowLongPtrW(window, GWL_STYLE) & BS_TYPEMASK;
    if (IsWindowVisible(window) && classOf(window) == L"Button" &&
        (type == BS_CHECKBOX || type == BS_AUTOCHECKBOX) &&
        textOf(window) == narrow(search.caption)) {
        search.found = window;
        return FALSE;
    }
    return TRUE;
}

}  // namespace

UninstallerWindow::UninstallerWindow() : job_(CreateJobObjectW(nullptr, nullptr)) {
    const std::optional<std::string> command =
        registryText(HKEY_CURRENT_USER, UNINSTALL_KEY, L"UninstallString");
    if (!job_ || !command) return;
    std::wstring line = widen(*command);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION started{};
    if (!startProcess(nullptr, line, FALSE, CREATE_SUSPENDED, startup, started)) return;
    const UniqueKernelHandle process(started.hProcess);
    const UniqueKernelHandle thread(started.hThread);
    // In the job before it runs, so that the copy it starts is in it too.
    AssignProcessToJobObject(job_.get(), process.get());
    ResumeThread(thread.get());
    window_ = pollFor([&] {
        Search search{job_.get()};
        EnumWindows(findRunsWindow, reinterpret_cast<LPARAM>(&search));
        return search.found;
    });
}

UninstallerWindow::~UninstallerWindow() {
    if (job_) TerminateJobObject(job_.get(), 1);
}

void UninstallerWindow::next() const {
    click(GetDlgItem(window_, NEXT_BUTTON));
}

std::optional<HWND> UninstallerWindow::waitForCheckBox(const std::string& caption) const {
    const HWND found = pollFor([&] {
        BoxSearch search{widen(caption)};
        EnumChildWindows(window_, findCheckBox, reinterpret_cast<LPARAM>(&search));
        return search.found;
    });
    if (found == nullptr) return std::nullopt;
    return found;
}

std::optional<bool> UninstallerWindow::isChecked(HWND box) {
    const std::optional<LRESULT> state = sendTimed(box, BM_GETCHECK);
    if (!state) return std::nullopt;
    return *state == BST_CHECKED;
}

// Posted, as a user's click is queued: the page that the click leads to is
// made inside its handler.
void UninstallerWindow::click(HWND button) {
    PostMessageW(button, BM_CLICK, 0, 0);
}

// The last page's button closes the window once the uninstall is done.
// Clicked only once the installed-programs entry is gone: a click queued
// before, on the page that started the uninstall, would reach the next.
bool UninstallerWindow::finish() const {
    if (!pollFor([] { return !registryKeyExists(HKEY_CURRENT_USER, UNINSTALL_KEY); })) {
        return false;
    }
    return pollFor([&] {
        if (runHasEnded()) return true;
        const HWND button = GetDlgItem(window_, NEXT_BUTTON);
        if (IsWindowEnabled(button)) click(button);
        return false;
    });
}

bool UninstallerWindow::runHasEnded() const {
    JOBOBJECT_BASIC_ACCOUNTING_INFORMATION accounting{};
    return QueryInformationJobObject(job_.get(), JobObjectBasicAccountingInformation, &accounting,
                                     sizeof(accounting), nullptr) &&
           accounting.ActiveProcesses == 0;
}
