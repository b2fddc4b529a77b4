#include "release/folder_link.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <optional>

#include "platform/unique_handle_win32.h"
#include "platform/wide_text_win32.h"
#include "started_process_win32.h"
#include "wait_limit.h"

namespace {

// Wine's own name of a Windows path on Linux; nothing outside Wine.
std::optional<std::string> unixPath(const std::string& windowsPath) {
    using UnixFileNameCall = char*(CDECL*)(const wchar_t*);
    const auto unixFileName = reinterpret_cast<UnixFileNameCall>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (unixFileName == nullptr) return std::nullopt;
    char* name = unixFileName(widen(windowsPath).c_str());
    if (name == nullptr) return std::nullopt;
    std::string path = name;
    HeapFree(GetProcessHeap(), 0, name);
    return path;
}

// Starts a program of Linux's, which Wine starts as it would a Windows one
// but gives a handle that cannot be waited on: what it does is looked for.
bool startLinuxProgram(const std::wstring& program, const std::wstring& arguments) {
    std::wstring line = L"\"" + program + L"\" " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    if (!startProcess(program.c_str(), line, FALSE, 0, startup, started)) return false;
    CloseHandle(started.hProcess);
    CloseHandle(started.hThread);
    return true;
}

std::wstring inQuotes(const std::string& text) {
    return L"\"" + widen(text) + L"\"";
}

std::optional<std::wstring> finalPath(const std::string& path) {
    const UniqueFileHandle folder(
        CreateFileW(widen(path).c_str(), FILE_READ_ATTRIBUTES,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                    FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!folder) return std::nullopt;
    std::wstring text(32768, L'\0');
    const DWORD length =
        GetFinalPathNameByHandleW(folder.get(), text.data(), static_cast<DWORD>(text.size()), 0);
    if (length == 0 || length >= text.size()) return std::nullopt;
    text.resize(length);
    return text;
}

}  // namespace

FolderLink::FolderLink(const std::string& link, const std::string& target) : link_(link) {
    const std::size_t slash = link.find_last_of('\\');
    if (slash == std::string::npos) return;
    const std::optional<std::string> folder = unixPath(link.substr(0, slash));
    const std::optional<std::string> unixTarget = unixPath(target);
    const std::optional<std::wstring> targetPath = finalPath(target);
    if (!folder || !unixTarget || !targetPath) return;
    unixLink_ = *folder + "/" + link.substr(slash + 1);
    made_ = startLinuxProgram(L"Z:\\bin\\ln",
                              L"-s -- " + inQuotes(*unixTarget) + L" " + inQuotes(unixLink_)) &&
            pollFor([&] { return finalPath(link) == targetPath; });
}

// A link left behind would be followed by the removal of the test's folder,
// into what it leads to.
FolderLink::~FolderLink() {
    if (unixLink_.empty()) return;
    const bool removed =
        startLinuxProgram(L"Z:\\bin\\rm", L"-f -- " + inQuotes(unixLink_)) && pollFor([&] {
            return GetFileAttributesW(widen(link_).c_str()) == INVALID_FILE_ATTRIBUTES;
        });
    if (!removed) ADD_FAILURE() << "the link " << link_ << " could not be removed";
}
