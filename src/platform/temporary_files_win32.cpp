#include "platform/temporary_files_win32.h"

#include <mutex>
#include <vector>

#include "platform/interrupted_line.h"
#include "platform/temporary_files.h"

namespace {

// The console's events come on a thread of their own, which may wait for a
// lock, unlike a POSIX signal handler.
std::mutex& filesLock() {
    static std::mutex lock;
    return lock;
}
std::vector<HANDLE>& files() {
    static std::vector<HANDLE> remembered;
    return remembered;
}
bool ending = false;

// What Windows ends a process with on Ctrl+C; Wine's own default ends it
// with 0, which would tell a script the run succeeded.
constexpr UINT INTERRUPTED_STATUS = 0xC000013A;

bool setDeletion(HANDLE file, bool deleted) {
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = deleted;
    return SetFileInformationByHandle(file, FileDispositionInfo, &disposition,
                                      sizeof disposition) != 0;
}

bool markForDeletion(HANDLE file) {
    return setDeletion(file, true);
}

void forget(HANDLE file) {
    std::erase(files(), file);
}

BOOL WINAPI removeAndEnd(DWORD) {
    const std::lock_guard lock(filesLock());
    // No file is made after this: one made now would be left behind.
    ending = true;
    for (const HANDLE file : files()) markForDeletion(file);
    wipeInterruptedLine();
    ExitProcess(INTERRUPTED_STATUS);
}

}  // namespace

HANDLE createTemporaryFile(const std::function<HANDLE()>& create) {
    const std::lock_guard lock(filesLock());
    if (ending) {
        SetLastError(ERROR_OPERATION_ABORTED);
        return INVALID_HANDLE_VALUE;
    }
    const HANDLE file = create();
    if (file == INVALID_HANDLE_VALUE) return file;
    if (!markForDeletion(file)) {
        const DWORD error = GetLastError();
        CloseHandle(file);
        SetLastError(error);
        return INVALID_HANDLE_VALUE;
    }
    files().push_back(file);
    return file;
}

bool renameTemporaryFile(HANDLE file, const std::function<bool()>& rename) {
    const std::lock_guard lock(filesLock());
    if (!setDeletion(file, false)) return false;
    if (!rename()) {
        const DWORD error = GetLastError();
        markForDeletion(file);
        SetLastError(error);
        return false;
    }
    forget(file);
    return true;
}

bool removeTemporaryFile(HANDLE file) {
    const std::lock_guard lock(filesLock());
    const bool marked = markForDeletion(file);
    forget(file);
    return marked;
}

void removeTemporaryFilesWhenInterrupted() {
    SetConsoleCtrlHandler(removeAndEnd, TRUE);
}
