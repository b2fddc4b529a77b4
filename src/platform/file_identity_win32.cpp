#include "platform/file_identity_win32.h"

#include <cstring>

#include "platform/disk_paths_win32.h"
#include "platform/unique_handle_win32.h"
#include "platform/wide_text_win32.h"

namespace {

// Opened for nothing but its attributes, shared with everyone, so that no
// other program's open is refused for a moment; a folder opens as well, a
// device or a name that is not valid text not at all.
std::optional<FileIdentity> identityAt(const std::string& path, DWORD flags) {
    const std::optional<std::wstring> name = diskFilePath(path);
    if (!name) return std::nullopt;
    const UniqueFileHandle file(CreateFileW(
        name->c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_EXISTING,
        FILE_FLAG_BACKUP_SEMANTICS | SECURITY_SQOS_PRESENT | SECURITY_IDENTIFICATION | flags,
        nullptr));
    if (!file) return std::nullopt;
    return identityOfHandle(file.get());
}

// The name as the path's last part, as Windows reads it: without the dots
// and spaces at its end that it drops.
std::wstring lastPart(const std::string& name) {
    const std::wstring wide = widen(name);
    std::wstring full(MAX_PATH, L'\0');
    for (;;) {
        wchar_t* part = nullptr;
        const DWORD size =
            GetFullPathNameW(wide.c_str(), static_cast<DWORD>(full.size()), full.data(), &part);
        if (size == 0) return wide;
        if (size < full.size()) return part ? std::wstring(part) : std::wstring();
        full.resize(size);
    }
}

}  // namespace

std::optional<FileIdentity> identityOfHandle(HANDLE file) {
    FILE_ID_INFO id{};
    if (GetFileInformationByHandleEx(file, FileIdInfo, &id, sizeof id)) {
        static_assert(sizeof id.FileId.Identifier == 2 * sizeof(std::uint64_t));
        FileIdentity identity{.volume = id.VolumeSerialNumber};
        std::memcpy(&identity.fileHigh, id.FileId.Identifier, sizeof identity.fileHigh);
        std::memcpy(&identity.fileLow, id.FileId.Identifier + sizeof identity.fileHigh,
                    sizeof identity.fileLow);
        return identity;
    }
    BY_HANDLE_FILE_INFORMATION information{};
    if (!GetFileInformationByHandle(file, &information)) return std::nullopt;
    return FileIdentity{
        .volume = information.dwVolumeSerialNumber,
        .fileLow = static_cast<std::uint64_t>(information.nFileIndexHigh) << 32 |
                   information.nFileIndexLow,
    };
}

std::optional<FileIdentity> identityOf(const std::string& path) {
    return identityAt(path, 0);
}

std::optional<FileIdentity> identityOfName(const std::string& path) {
    return identityAt(path, FILE_FLAG_OPEN_REPARSE_POINT);
}

// NTFS compares names by its own table of upper case, which the ordinal
// comparison that ignores case follows.
bool sameNameInFolder(const std::string& first, const std::string& second) {
    const std::wstring a = lastPart(first);
    const std::wstring b = lastPart(second);
    return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(),
                                static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}
