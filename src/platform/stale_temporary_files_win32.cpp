#include "platform/stale_temporary_files_win32.h"

#include <windows.h>

#include <optional>
#include <vector>

#include "platform/disk_paths_win32.h"
#include "platform/file_identity_win32.h"
#include "platform/folder_of.h"
#include "platform/owner_only_security_win32.h"
#include "platform/stale_temporary_files.h"
#include "platform/temporary_name.h"
#include "platform/unique_handle_win32.h"
#include "platform/wide_text_win32.h"

namespace {

bool hasEnded(unsigned long id) {
    if (id == 0 || id > MAXDWORD) return false;
    const UniqueKernelHandle process(
        OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(id)));
    // Access denied: it runs, as another user.
    if (!process) return GetLastError() == ERROR_INVALID_PARAMETER;
    DWORD status = 0;
    return GetExitCodeProcess(process.get(), &status) && status != STILL_ACTIVE;
}

// The open file's path on its volume, as the system names it.
std::optional<std::wstring> nameOnVolume(HANDLE file) {
    std::vector<unsigned char> information(offsetof(FILE_NAME_INFO, FileName) +
                                           sizeof(wchar_t) * 1024);
    for (;;) {
        if (GetFileInformationByHandleEx(file, FileNameInfo, information.data(),
                                         static_cast<DWORD>(information.size()))) {
            const auto* name = reinterpret_cast<const FILE_NAME_INFO*>(information.data());
            return std::wstring(name->FileName, name->FileNameLength / sizeof(wchar_t));
        }
        if (GetLastError() != ERROR_MORE_DATA || information.size() > (1u << 20)) {
            return std::nullopt;
        }
        information.resize(information.size() * 2);
    }
}

bool sameText(const std::wstring& one, const std::wstring& other) {
    return CompareStringOrdinal(one.data(), static_cast<int>(one.size()), other.data(),
                                static_cast<int>(other.size()), TRUE) == CSTR_EQUAL;
}

// The folder whose leftovers are swept, as its files are checked against it.
struct SweptFolder {
    std::string path;  // as folderOf spells it
    SweptFolderName systemName;
    ProcessUser user;
};

std::optional<SweptFolder> sweptFolder(const std::string& place) {
    const std::string folder = folderOf(place);
    const std::optional<std::wstring> path = diskFilePath(folder.empty() ? "." : folder);
    if (!path) return std::nullopt;
    const UniqueFileHandle opened(CreateFileW(
        path->c_str(), FILE_LIST_DIRECTORY | FILE_TRAVERSE,
        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
        FILE_FLAG_BACKUP_SEMANTICS | SECURITY_SQOS_PRESENT | SECURITY_IDENTIFICATION, nullptr));
    if (!opened) return std::nullopt;
    const std::optional<std::wstring> onVolume = nameOnVolume(opened.get());
    const std::optional<FileIdentity> id = identityOfHandle(opened.get());
    if (!onVolume || !id) return std::nullopt;
    SweptFolder swept{folder, {*onVolume, id->volume}, {}};
    if (!swept.systemName.onVolume.ends_with(L'\\')) swept.systemName.onVolume += L'\\';
    return swept;
}

// Opened without following a link, shared with no one: a file that another
// process has open, as a run that still writes it has, is not ours to take.
// What is removed is what was checked, through the same handle: a file on a
// disk that is the very leftover the folder lists under that name.
bool removeIfLeftOver(const SweptFolder& folder, const std::wstring& name) {
    const std::optional<std::wstring> path = diskFilePath(folder.path + narrowName(name));
    if (!path) return false;
    const UniqueFileHandle file(CreateFileW(
        path->c_str(), DELETE | READ_CONTROL | FILE_READ_ATTRIBUTES, 0, nullptr, OPEN_EXISTING,
        FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS | SECURITY_SQOS_PRESENT |
            SECURITY_IDENTIFICATION,
        nullptr));
    if (!file || GetFileType(file.get()) != FILE_TYPE_DISK) return false;
    FILE_ATTRIBUTE_TAG_INFO kind{};
    if (!GetFileInformationByHandleEx(file.get(), FileAttributeTagInfo, &kind, sizeof kind)) {
        return false;
    }
    const std::optional<std::wstring> onVolume = nameOnVolume(file.get());
    const std::optional<FileIdentity> id = identityOfHandle(file.get());
    if (!onVolume || !id) return false;
    const OpenedLeftOver opened{kind.FileAttributes, *onVolume, id->volume,
                                ownedByProcessUser(file.get(), folder.user)};
    if (!isTheListedLeftOver(opened, folder.systemName, name)) return false;
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = TRUE;
    return SetFileInformationByHandle(file.get(), FileDispositionInfo, &disposition,
                                      sizeof disposition) != 0;
}

}  // namespace

bool isTheListedLeftOver(const OpenedLeftOver& file, const SweptFolderName& folder,
                         const std::wstring& name) {
    return !(file.attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) &&
           file.volume == folder.volume && sameText(file.onVolume, folder.onVolume + name) &&
           file.ownedByUser;
}

void removeStaleTemporaryFiles(const std::string& place) {
    const std::optional<SweptFolder> folder = sweptFolder(place);
    if (!folder) return;
    WIN32_FIND_DATAW found{};
    const std::optional<std::wstring> pattern = diskFilePath(folder->path + temporaryFilePattern());
    if (!pattern) return;
    const UniqueFindHandle search(FindFirstFileExW(pattern->c_str(), FindExInfoBasic, &found,
                                                   FindExSearchNameMatch, nullptr, 0));
    if (!search) return;
    do {
        if (found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) {
            continue;
        }
        const std::optional<unsigned long> process =
            temporaryFileProcess(narrowName(found.cFileName));
        if (process && hasEnded(*process)) removeIfLeftOver(*folder, found.cFileName);
    } while (FindNextFileW(search.get(), &found));
}
