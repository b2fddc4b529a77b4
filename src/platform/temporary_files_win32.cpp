#include <windows.h>

#include <mutex>
#include <vector>

#include "platform/long_path_win32.h"
#include "platform/temporary_files.h"
#include "platform/wide_text_win32.h"

namespace {

// The console's events come on a thread of their own, which may wait for a
// lock, unlike a POSIX signal handler.
std::mutex& namesLock() {
    static std::mutex lock;
    return lock;
}
std::vector<std::wstring>& names() {
    static std::vector<std::wstring> remembered;
    return remembered;
}
bool ending = false;

// What Windows ends a process with on Ctrl+C; Wine's own default ends it
// with 0, which would tell a script the run succeeded.
constexpr UINT INTERRUPTED_STATUS = 0xC000013A;

BOOL WINAPI removeAndEnd(DWORD) {
    const std::lock_guard lock(namesLock());
    // No file is made after this: one made now would be left behind.
    ending = true;
    // The files are open, with leave to delete them: each goes when the
    // process's handles close as it ends.
    for (const std::wstring& name : names()) DeleteFileW(name.c_str());
    ExitProcess(INTERRUPTED_STATUS);
}

}  // namespace

// Kept in the form the file API takes, long paths included.
bool rememberTemporaryFile(const std::string& path) {
    std::wstring name = fileApiPath(widen(path));
    const std::lock_guard lock(namesLock());
    if (ending) return false;
    names().push_back(std::move(name));
    return true;
}

void forgetTemporaryFile(const std::string& path) {
    const std::wstring name = fileApiPath(widen(path));
    const std::lock_guard lock(namesLock());
    std::erase(names(), name);
}

void removeTemporaryFilesWhenInterrupted() {
    SetConsoleCtrlHandler(removeAndEnd, TRUE);
}
