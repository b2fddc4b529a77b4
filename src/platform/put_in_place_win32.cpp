#include "platform/put_in_place_win32.h"

#include <windows.h>

#include <optional>
#include <vector>

#include "platform/retried_file_calls_win32.h"

namespace {

// The attributes that a user gives a file, in its properties or with attrib;
// the others say how the file is stored, and a new file gets its own.
constexpr DWORD USER_ATTRIBUTES = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN |
                                  FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
// The attributes that a program can set at all.
constexpr DWORD SETTABLE_ATTRIBUTES =
    USER_ATTRIBUTES | FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_OFFLINE | FILE_ATTRIBUTE_TEMPORARY;
constexpr SECURITY_INFORMATION OWNER_GROUP_AND_ACCESS =
    OWNER_SECURITY_INFORMATION | GROUP_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION;

// What the replaced file had.
struct Replaced {
    DWORD attributes = 0;
    FILETIME created{};
    // A self-relative security descriptor; empty on a volume that keeps none
    // (FAT, exFAT), where there is nothing to keep.
    std::vector<unsigned char> security;
};

bool volumeKeepsSecurity(HANDLE file) {
    DWORD flags = 0;
    // Where the volume cannot say, the security is kept: a commit that then
    // cannot set it fails, rather than give the file wider access.
    if (!GetVolumeInformationByHandleW(file, nullptr, 0, nullptr, nullptr, &flags, nullptr, 0)) {
        return true;
    }
    return (flags & FILE_PERSISTENT_ACLS) != 0;
}

std::optional<std::vector<unsigned char>> securityOf(const std::wstring& path) {
    std::vector<unsigned char> security;
    // The descriptor may grow between asking its size and reading it.
    for (;;) {
        DWORD needed = 0;
        if (GetFileSecurityW(path.c_str(), OWNER_GROUP_AND_ACCESS, security.data(),
                             static_cast<DWORD>(security.size()), &needed)) {
            return security;
        }
        if (GetLastError() != ERROR_INSUFFICIENT_BUFFER) return std::nullopt;
        security.resize(needed);
    }
}

// What the target has now; nothing, with the error in GetLastError(), when
// it cannot be read or is not a file.
std::optional<Replaced> readReplaced(const std::wstring& target, bool withSecurity) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(target.c_str(), GetFileExInfoStandard, &data)) return std::nullopt;
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        SetLastError(ERROR_ACCESS_DENIED);
        return std::nullopt;
    }
    Replaced replaced{data.dwFileAttributes, data.ftCreationTime, {}};
    if (withSecurity) {
        std::optional<std::vector<unsigned char>> security = securityOf(target);
        if (!security) return std::nullopt;
        replaced.security = std::move(*security);
    }
    return replaced;
}

// New content that is written is due for backing up, as any write makes it.
DWORD attributesAfterReplacing(const Replaced& replaced) {
    return (replaced.attributes & USER_ATTRIBUTES) | FILE_ATTRIBUTE_ARCHIVE;
}

// Zero leaves a time as it is; FILE_ATTRIBUTE_NORMAL stands for no attributes.
bool setBasicInformation(HANDLE file, DWORD attributes, const FILETIME* created) {
    FILE_BASIC_INFO information{};
    if (created) {
        information.CreationTime.LowPart = created->dwLowDateTime;
        information.CreationTime.HighPart = static_cast<LONG>(created->dwHighDateTime);
    }
    information.FileAttributes = attributes == 0 ? FILE_ATTRIBUTE_NORMAL : attributes;
    return SetFileInformationByHandle(file, FileBasicInfo, &information, sizeof information) != 0;
}

// The temporary file was made hidden, so that it shows nowhere while it is
// written. Now it takes the replaced file's attributes and creation time
// (read-only comes after the rename), or it keeps what any new file in its
// folder gets, without the hidden attribute.
bool setAttributesForTarget(HANDLE file, const std::optional<Replaced>& replaced) {
    if (replaced) {
        return setBasicInformation(file,
                                   attributesAfterReplacing(*replaced) & ~FILE_ATTRIBUTE_READONLY,
                                   &replaced->created);
    }
    FILE_BASIC_INFO information{};
    if (!GetFileInformationByHandleEx(file, FileBasicInfo, &information, sizeof information)) {
        return false;
    }
    return setBasicInformation(
        file, information.FileAttributes & SETTABLE_ATTRIBUTES & ~FILE_ATTRIBUTE_HIDDEN, nullptr);
}

// Only a process with the restore privilege may give a file to another owner,
// such as the administrators who made the replaced one; the file is then
// ours, and its access list, which decides who may open it, is still the
// replaced file's.
bool giveSecurity(const std::wstring& path, std::vector<unsigned char>& security) {
    if (SetFileSecurityW(path.c_str(), OWNER_GROUP_AND_ACCESS, security.data())) return true;
    return SetFileSecurityW(path.c_str(), DACL_SECURITY_INFORMATION, security.data()) != 0;
}

constexpr DWORD REPLACING = MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH;

// Windows does not replace a read-only file: the attribute comes off for the
// rename, and goes back on the new content, or on the target if it stays.
bool renameOver(const std::wstring& temporary, const std::wstring& target,
                const Replaced& replaced) {
    const DWORD targetAttributes = replaced.attributes & SETTABLE_ATTRIBUTES;
    if (!(targetAttributes & FILE_ATTRIBUTE_READONLY)) {
        return moveFile(temporary, target, REPLACING);
    }
    if (!SetFileAttributesW(target.c_str(), targetAttributes & ~FILE_ATTRIBUTE_READONLY)) {
        return false;
    }
    const bool moved = moveFile(temporary, target, REPLACING);
    // Taking the attribute off worked, so putting it back fails only if the
    // file's security changes in between; the rename's outcome stands.
    SetFileAttributesW(target.c_str(),
                       moved ? attributesAfterReplacing(replaced) : targetAttributes);
    return moved;
}

bool replaceWith(const std::wstring& temporary, const std::wstring& target, Replaced& replaced) {
    if (replaced.security.empty()) return renameOver(temporary, target, replaced);
    // The replaced file's access list may not let us remove a file: the
    // temporary file gets its own back if it stays.
    std::optional<std::vector<unsigned char>> ownSecurity = securityOf(temporary);
    if (!ownSecurity || !giveSecurity(temporary, replaced.security)) return false;
    if (renameOver(temporary, target, replaced)) return true;
    SetFileSecurityW(temporary.c_str(), DACL_SECURITY_INFORMATION, ownSecurity->data());
    return false;
}

}  // namespace

bool putInPlace(UniqueFileHandle written, const std::wstring& temporary, const std::wstring& target,
                ExistingTarget existing) {
    std::optional<Replaced> replaced;
    if (existing == ExistingTarget::Replace) {
        replaced = readReplaced(target, volumeKeepsSecurity(written.get()));
        // A target that has gone since the user agreed to replace it makes a
        // new file; one that appears in the meantime is not replaced.
        if (!replaced && GetLastError() != ERROR_FILE_NOT_FOUND) return false;
    }
    const bool shown = setAttributesForTarget(written.get(), replaced);
    const bool flushed = FlushFileBuffers(written.get()) != 0;
    const bool closed = CloseHandle(written.release()) != 0;
    if (!shown || !flushed || !closed) return false;
    if (replaced) return replaceWith(temporary, target, *replaced);
    // Without MOVEFILE_REPLACE_EXISTING the rename refuses a target that
    // exists by the time it runs, however late it appeared.
    return moveFile(temporary, target, MOVEFILE_WRITE_THROUGH);
}
