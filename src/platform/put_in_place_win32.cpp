#include "platform/put_in_place_win32.h"

#include <aclapi.h>
#include <windows.h>

#include <optional>
#include <vector>

#include "platform/download_mark_win32.h"
#include "platform/retried_file_calls_win32.h"
#include "platform/temporary_files_win32.h"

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
constexpr DWORD SHARE_ALL = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
// A link is opened itself, a folder as well as a file, and a pipe's server
// learns nothing it could act as the user with.
constexpr DWORD OPEN_WHAT_STANDS_THERE = FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS |
                                         SECURITY_SQOS_PRESENT | SECURITY_IDENTIFICATION;

// What the replaced file had.
struct Replaced {
    DWORD attributes = 0;
    LARGE_INTEGER created{};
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

// A self-relative security descriptor of the open file.
std::optional<std::vector<unsigned char>> securityOf(HANDLE file, SECURITY_INFORMATION parts) {
    std::vector<unsigned char> security;
    // The descriptor may grow between asking its size and reading it.
    for (;;) {
        DWORD needed = 0;
        if (GetKernelObjectSecurity(file, parts, security.data(),
                                    static_cast<DWORD>(security.size()), &needed)) {
            return security;
        }
        if (GetLastError() != ERROR_INSUFFICIENT_BUFFER) return std::nullopt;
        security.resize(needed);
    }
}

// What the checked file has now; nothing, with the error in GetLastError(),
// when it cannot be read or is a folder.
std::optional<Replaced> readReplaced(const CheckedTarget& checked, bool withSecurity) {
    FILE_BASIC_INFO basic{};
    if (!GetFileInformationByHandleEx(checked.file.get(), FileBasicInfo, &basic, sizeof basic)) {
        return std::nullopt;
    }
    if (basic.FileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        SetLastError(ERROR_ACCESS_DENIED);
        return std::nullopt;
    }
    Replaced replaced{basic.FileAttributes, basic.CreationTime, {}};
    if (withSecurity) {
        std::optional<std::vector<unsigned char>> security =
            securityOf(checked.file.get(), OWNER_GROUP_AND_ACCESS);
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
bool setBasicInformation(HANDLE file, DWORD attributes, const LARGE_INTEGER* created) {
    FILE_BASIC_INFO information{};
    if (created) information.CreationTime = *created;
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
// file's security, whatever has been done to names meanwhile. Only a
// process with the restore privilege may give a file to another owner,
// such as the administrators who made the replaced one; without it the
// file stays ours, and its access list, which decides who may open it, is
// still the replaced file's.
bool giveSecurity(HANDLE file, std::vector<unsigned char>& security) {
    return SetKernelObjectSecurity(file, OWNER_GROUP_AND_ACCESS, security.data()) ||
           SetKernelObjectSecurity(file, DACL_SECURITY_INFORMATION, security.data());
}

// A new output has the access that its folder gives a new file: the access
// list that let only its user in gives way to what it inherits. Where that
// cannot be set, or the folder passes nothing on (a new file would then get
// the process's default, which this cannot tell), it stays its user's
// alone rather than be no one's.
void inheritFolderAccess(HANDLE file) {
    const std::optional<std::vector<unsigned char>> own =
        securityOf(file, DACL_SECURITY_INFORMATION);
    ACL empty{};
    if (!own || !InitializeAcl(&empty, sizeof empty, ACL_REVISION) ||
        SetSecurityInfo(file, SE_FILE_OBJECT,
                        DACL_SECURITY_INFORMATION | UNPROTECTED_DACL_SECURITY_INFORMATION, nullptr,
                        nullptr, &empty, nullptr) != ERROR_SUCCESS) {
        return;
    }
    PACL inherited = nullptr;
    PSECURITY_DESCRIPTOR described = nullptr;
    const bool read = GetSecurityInfo(file, SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                                      nullptr, &inherited, nullptr, &described) == ERROR_SUCCESS;
    const UniqueLocalMemory<PSECURITY_DESCRIPTOR> descriptor(described);
    if (!read || (inherited && inherited->AceCount == 0)) {
        std::vector<unsigned char> ownAgain = *own;
        SetKernelObjectSecurity(file, DACL_SECURITY_INFORMATION, ownAgain.data());
    }
}

enum class AtTarget { TheCheckedFile, Nothing, AnotherFile };

AtTarget whatIsAt(const std::wstring& target, const FileIdentity& checked) {
    const UniqueFileHandle now(CreateFileW(target.c_str(), FILE_READ_ATTRIBUTES, SHARE_ALL, nullptr,
                                           OPEN_EXISTING, OPEN_WHAT_STANDS_THERE, nullptr));
    if (!now) return nothingThere(GetLastError()) ? AtTarget::Nothing : AtTarget::AnotherFile;
    const std::optional<FileIdentity> id = identityOfHandle(now.get());
    return id && *id == checked ? AtTarget::TheCheckedFile : AtTarget::AnotherFile;
}

}  // namespace

bool pathNamesFile(const std::wstring& path, HANDLE file) {
    const std::optional<FileIdentity> ours = identityOfHandle(file);
    return ours && whatIsAt(path, *ours) == AtTarget::TheCheckedFile;
}

std::optional<CheckedTarget> checkTarget(const std::wstring& path) {
    CheckedTarget checked;
    for (const DWORD access : {READ_CONTROL | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES,
                               READ_CONTROL | FILE_READ_ATTRIBUTES}) {
        checked.file.reset(CreateFileW(path.c_str(), access, SHARE_ALL, nullptr, OPEN_EXISTING,
                                       OPEN_WHAT_STANDS_THERE, nullptr));
        if (checked.file || GetLastError() != ERROR_ACCESS_DENIED) break;
    }
    if (!checked.file) return std::nullopt;
    if (GetFileType(checked.file.get()) != FILE_TYPE_DISK) {
        SetLastError(ERROR_ACCESS_DENIED);
        return std::nullopt;
    }
    const std::optional<FileIdentity> id = identityOfHandle(checked.file.get());
    if (!id) return std::nullopt;
    checked.id = *id;
    return checked;
}

bool putInPlace(HANDLE written, OutputPlace& place, const std::wstring& target,
                const std::wstring& name, ExistingTarget existing) {
    const bool withSecurity = volumeKeepsSecurity(written);
    std::optional<Replaced> replaced;
    std::optional<FileIdentity> checkedId;
    if (existing == ExistingTarget::Replace && place.checked) {
        replaced = readReplaced(*place.checked, withSecurity);
        if (!replaced) return false;
        checkedId = place.checked->id;
    }
    if (!setAttributesForTarget(written, replaced)) return false;
    // The replaced file's access list may not let us remove the file (Wine
    // makes it the file's mode, and refuses to remove a file that may not
    // be written): the file gets its own back if it stays.
    std::optional<std::vector<unsigned char>> ownAccess;
    if (replaced && !replaced->security.empty()) {
        ownAccess = securityOf(written, DACL_SECURITY_INFORMATION);
        if (!ownAccess || !giveSecurity(written, replaced->security)) return false;
    } else if (!replaced && withSecurity) {
        inheritFolderAccess(written);
    }

    const bool readOnly = replaced && (replaced->attributes & FILE_ATTRIBUTE_READONLY);
    bool readOnlyTakenOff = false;
    const auto rename = [&] {
        if (!markAsDownloaded(written, place.temporary, place.downloadMark)) {
            return false;
        }
        // Without leave to replace, or with the checked file gone, the
        // rename refuses a target that exists by the time it runs, however
        // late it appeared.
        bool replace = false;
        if (checkedId) {
            switch (whatIsAt(target, *checkedId)) {
                case AtTarget::AnotherFile:
                    SetLastError(ERROR_FILE_EXISTS);
                    return false;
                case AtTarget::Nothing:
                    break;
                case AtTarget::TheCheckedFile:
                    replace = true;
                    break;
            }
        }
        // Windows does not replace a read-only file: the attribute comes off
        // for the rename, and goes back on the new content, or on the
        // target if it stays.
        if (replace && readOnly) {
            if (!setBasicInformation(
                    place.checked->file.get(),
                    replaced->attributes & SETTABLE_ATTRIBUTES & ~FILE_ATTRIBUTE_READONLY,
                    nullptr)) {
                return false;
            }
            readOnlyTakenOff = true;
        }
        // Nor a file that is open, ours too.
        place.checked.reset();
        return renameFile(written, place.folder.get(), name, replace);
    };
    if (FlushFileBuffers(written) && renameTemporaryFile(written, rename)) {
        // Through our own handle, which may write the attributes; the
        // rename's outcome stands in any case.
        if (readOnly) setBasicInformation(written, attributesAfterReplacing(*replaced), nullptr);
        return true;
    }
    const DWORD error = GetLastError();
    if (readOnlyTakenOff) {
        if (std::optional<CheckedTarget> stays = checkTarget(target);
            stays && stays->id == *checkedId) {
            setBasicInformation(stays->file.get(), replaced->attributes & SETTABLE_ATTRIBUTES,
                                nullptr);
        }
    }
    if (ownAccess) SetKernelObjectSecurity(written, DACL_SECURITY_INFORMATION, ownAccess->data());
    SetLastError(error);
    return false;
}
