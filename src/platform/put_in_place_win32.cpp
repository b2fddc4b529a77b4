#include "platform/put_in_place_win32.h"

#include <windows.h>

#include <optional>
#include <vector>

#include "platform/retried_file_calls_win32.h"
#include "platform/temporary_files_win32.h"
#include "platform/unique_handle_win32.h"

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

// A self-relative security descriptor, as `read` (GetFileSecurityW's or
// GetKernelObjectSecurity's way) gives it.
template <typename Read>
std::optional<std::vector<unsigned char>> securityFrom(Read read) {
    std::vector<unsigned char> security;
    // The descriptor may grow between asking its size and reading it.
    for (;;) {
        DWORD needed = 0;
        if (read(security.data(), static_cast<DWORD>(security.size()), &needed)) return security;
        if (GetLastError() != ERROR_INSUFFICIENT_BUFFER) return std::nullopt;
        security.resize(needed);
    }
}

std::optional<std::vector<unsigned char>> securityOf(const std::wstring& path) {
    return securityFrom([&](void* buffer, DWORD size, DWORD* needed) {
        return GetFileSecurityW(path.c_str(), OWNER_GROUP_AND_ACCESS, buffer, size, needed);
    });
}

std::optional<std::vector<unsigned char>> accessListOf(HANDLE file) {
    return securityFrom([&](void* buffer, DWORD size, DWORD* needed) {
        return GetKernelObjectSecurity(file, DACL_SECURITY_INFORMATION, buffer, size, needed);
    });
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

// Through the handle, so that it is the file written that gets the replaced
// file's security, whatever has been done to names meanwhile. Owner and
// group take WRITE_OWNER, which the file's maker may not have been granted:
// it is asked for on a second handle. Only a process with the restore
// privilege may give a file to another owner, such as the administrators
// who made the replaced one; without it the file is ours, and its access
// list, which decides who may open it, is still the replaced file's.
bool giveSecurity(HANDLE file, std::vector<unsigned char>& security) {
    const UniqueFileHandle owning(ReOpenFile(
        file, WRITE_OWNER | WRITE_DAC, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, 0));
    if (owning && SetKernelObjectSecurity(owning.get(), OWNER_GROUP_AND_ACCESS, security.data())) {
        return true;
    }
    return SetKernelObjectSecurity(file, DACL_SECURITY_INFORMATION, security.data()) != 0;
}

// Windows does not replace a read-only file: the attribute comes off for the
// rename, and goes back on the new content, or on the target if it stays.
bool renameOver(HANDLE file, const std::wstring& target, const Replaced& replaced) {
    const DWORD targetAttributes = replaced.attributes & SETTABLE_ATTRIBUTES;
    if (!(targetAttributes & FILE_ATTRIBUTE_READONLY)) return renameFile(file, target, true);
    if (!SetFileAttributesW(target.c_str(), targetAttributes & ~FILE_ATTRIBUTE_READONLY)) {
        return false;
    }
    const bool moved = renameFile(file, target, true);
    // Taking the attribute off worked, so putting it back fails only if the
    // file's security changes in between; the rename's outcome stands.
    SetFileAttributesW(target.c_str(),
                       moved ? attributesAfterReplacing(replaced) : targetAttributes);
    return moved;
}

}  // namespace

bool putInPlace(HANDLE written, const std::wstring& target, ExistingTarget existing) {
    std::optional<Replaced> replaced;
    if (existing == ExistingTarget::Replace) {
        replaced = readReplaced(target, volumeKeepsSecurity(written));
        // A target that has gone since the user agreed to replace it makes a
        // new file; one that appears in the meantime is not replaced.
        if (!replaced && GetLastError() != ERROR_FILE_NOT_FOUND) return false;
    }
    if (!setAttributesForTarget(written, replaced)) return false;
    // The replaced file's access list may not let us remove the file (Wine
    // makes it the file's mode, and refuses to remove a file that may not
    // be written): the file gets its own back if it stays.
    std::optional<std::vector<unsigned char>> ownAccess;
    if (replaced && !replaced->security.empty()) {
        ownAccess = accessListOf(written);
        if (!ownAccess || !giveSecurity(written, replaced->security)) return false;
    }
    // Without leave to replace, the rename refuses a target that exists by
    // the time it runs, however late it appeared.
    const auto rename = [&] {
        return replaced ? renameOver(written, target, *replaced)
                        : renameFile(written, target, false);
    };
    const bool renamed = FlushFileBuffers(written) && renameTemporaryFile(written, rename);
    if (!renamed && ownAccess) {
        SetKernelObjectSecurity(written, DACL_SECURITY_INFORMATION, ownAccess->data());
    }
    return renamed;
}
