#include "platform/retried_file_calls_win32.h"

#include <winternl.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

#include "platform/system_libraries_win32.h"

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

// The file API's rename takes no folder handle to name the new place by
// (Wine's refuses one): the system's own call does, and ntdll is in every
// process.
using SetInformationFile = NTSTATUS(NTAPI*)(HANDLE, PIO_STATUS_BLOCK, PVOID, ULONG,
                                            FILE_INFORMATION_CLASS);
using StatusToError = ULONG(NTAPI*)(NTSTATUS);
constexpr auto FILE_RENAME_INFORMATION_CLASS = static_cast<FILE_INFORMATION_CLASS>(10);

// FILE_RENAME_INFO has the layout of the system's rename information.
bool renameOnce(HANDLE file, std::vector<unsigned char>& information) {
    static const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    static const auto setInformation = lookUp<SetInformationFile>(ntdll, "NtSetInformationFile");
    static const auto toError = lookUp<StatusToError>(ntdll, "RtlNtStatusToDosError");
    if (!setInformation || !toError) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return false;
    }
    IO_STATUS_BLOCK done{};
    const NTSTATUS status =
        setInformation(file, &done, information.data(), static_cast<ULONG>(information.size()),
                       FILE_RENAME_INFORMATION_CLASS);
    if (status >= 0) return true;
    SetLastError(toError(status));
    return false;
}

}  // namespace

bool renameFile(HANDLE file, HANDLE folder, const std::wstring& name, bool replace) {
    const std::size_t nameBytes = name.size() * sizeof(wchar_t);
    std::vector<unsigned char> information(offsetof(FILE_RENAME_INFO, FileName) + nameBytes +
                                           sizeof(wchar_t));
    auto* rename = reinterpret_cast<FILE_RENAME_INFO*>(information.data());
    rename->ReplaceIfExists = replace;
    rename->RootDirectory = folder;
    rename->FileNameLength = static_cast<DWORD>(nameBytes);
    std::memcpy(rename->FileName, name.c_str(), nameBytes + sizeof(wchar_t));
    return retried([&] { return renameOnce(file, information); });
}
