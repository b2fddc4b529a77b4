#include "platform/retried_file_calls_win32.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

namespace {

// What a brief hold on the file by another program looks like: Windows says
// access denied, rather than sharing violation, for a file whose deletion is
// pending, or for a rename over a file that another program holds open.
bool heldByAnotherProgram(DWORD error) {
    return error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED ||
           error == ERROR_LOCK_VIOLATION;
}

constexpr ULONGLONG FIRST_PAUSE_MS = 10;
constexpr ULONGLONG LONGEST_PAUSE_MS = 250;
constexpr ULONGLONG TRIES_FOR_MS = 2000;

// Runs the call until it succeeds, fails for another reason, or its time is
// up. GetLastError() is the call's own afterwards.
template <typename Call>
bool retried(Call call) {
    const ULONGLONG end = GetTickCount64() + TRIES_FOR_MS;
    ULONGLONG pause = FIRST_PAUSE_MS;
    while (!call()) {
        const ULONGLONG now = GetTickCount64();
        if (!heldByAnotherProgram(GetLastError()) || now >= end) return false;
        pause = std::min(pause, end - now);
        Sleep(static_cast<DWORD>(pause));
        pause = std::min(pause * 2, LONGEST_PAUSE_MS);
    }
    return true;
}

}  // namespace

bool renameFile(HANDLE file, const std::wstring& to, bool replace) {
    const std::size_t nameBytes = to.size() * sizeof(wchar_t);
    std::vector<unsigned char> information(offsetof(FILE_RENAME_INFO, FileName) + nameBytes +
                                           sizeof(wchar_t));
    auto* rename = reinterpret_cast<FILE_RENAME_INFO*>(information.data());
    rename->ReplaceIfExists = replace;
    rename->RootDirectory = nullptr;
    rename->FileNameLength = static_cast<DWORD>(nameBytes);
    std::memcpy(rename->FileName, to.c_str(), nameBytes + sizeof(wchar_t));
    return retried([&] {
        return SetFileInformationByHandle(file, FileRenameInfo, rename,
                                          static_cast<DWORD>(information.size())) != 0;
    });
}
