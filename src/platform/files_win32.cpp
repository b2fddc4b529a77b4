#include <windows.h>

#include <algorithm>
#include <atomic>
#include <utility>

#include "platform/disk_paths_win32.h"
#include "platform/download_mark_win32.h"
#include "platform/file_identity_win32.h"
#include "platform/files.h"
#include "platform/folder_of.h"
#include "platform/owner_only_security_win32.h"
#include "platform/put_in_place_win32.h"
#include "platform/system_error.h"
#include "platform/temporary_files_win32.h"
#include "platform/temporary_name.h"
#include "platform/unique_handle_win32.h"
#include "platform/wide_text_win32.h"

struct ReplacingFile::Place : OutputPlace {};

namespace {

constexpr DWORD SHARE_ALL = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
// Every path the user gives may lead to a named pipe on a server of
// anyone's; its server then learns who opened it, but cannot act as them.
constexpr DWORD OPENED_BY_PATH = SECURITY_SQOS_PRESENT | SECURITY_IDENTIFICATION;

// The name of a file in its folder, as an output takes it: a colon would name
// a stream of another file, or a folder on a drive.
std::optional<std::wstring> nameInFolder(const std::string& path) {
    const std::optional<std::wstring> name = widenName(path.substr(folderOf(path).size()));
    if (!name || name->empty() || name->find(L':') != std::wstring::npos) {
        SetLastError(ERROR_INVALID_NAME);
        return std::nullopt;
    }
    return name;
}

// Opened for what a rename relative to it needs, and shared for no deletion:
// while it is held, neither this folder nor, on Windows, any folder above it
// can be renamed or removed.
UniqueFileHandle holdFolder(const std::string& folder) {
    const std::optional<std::wstring> path = diskFilePath(folder.empty() ? "." : folder);
    if (!path) return {};
    UniqueFileHandle held(CreateFileW(path->c_str(), FILE_LIST_DIRECTORY | FILE_TRAVERSE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_BACKUP_SEMANTICS | OPENED_BY_PATH, nullptr));
    FILE_ATTRIBUTE_TAG_INFO kind{};
    if (held &&
        (!GetFileInformationByHandleEx(held.get(), FileAttributeTagInfo, &kind, sizeof kind) ||
         !(kind.FileAttributes & FILE_ATTRIBUTE_DIRECTORY))) {
        SetLastError(ERROR_DIRECTORY);
        return {};
    }
    return held;
}

}  // namespace

// Others may go on writing, renaming or deleting a file while it is read, as
// an editor that keeps a document open does: the reader sees a write in the
// file's size or times once it has read everything (unchanged()), and a
// container's segments fail their tags.
// Only a file on a disk is read: not a device, which may wait or never end,
// nor a pipe, whose bytes can be read only once.
Result<InputFile> InputFile::open(const std::string& path) {
    const std::optional<std::wstring> name = diskFilePath(path);
    if (!name) return lastSystemError();
    UniqueFileHandle file(CreateFileW(name->c_str(), GENERIC_READ, SHARE_ALL, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN | OPENED_BY_PATH,
                                      nullptr));
    if (!file) return lastSystemError();
    if (GetFileType(file.get()) != FILE_TYPE_DISK) {
        return std::error_code(ERROR_NOT_SUPPORTED, std::system_category());
    }
    const std::optional<Version> version = versionOf(file.get());
    if (!version) return lastSystemError();
    return InputFile(file.release(), *version);
}

// What Windows promises of a file's times is only that they are right once
// the handle that wrote is closed: a program that keeps the file open may
// write before the times seen here move, and a write through a mapped view
// does not move the last-write time at all. Any program that may write the
// file may also set its times, the change time too, so one that puts them
// back on purpose and keeps the size is not seen; nor is a write in the
// same tick of the system's clock as the file's last change before the
// open. FAT keeps no change time and stamps writes in steps of two seconds;
// a network share gives what its server keeps, as the client has cached it
// for a few seconds, so another machine's write may not show yet. Through
// one handle the file's identity stays the same in any case.
std::optional<InputFile::Version> InputFile::versionOf(HANDLE file) {
    FILE_BASIC_INFO times{};
    LARGE_INTEGER size{};
    if (!GetFileInformationByHandleEx(file, FileBasicInfo, &times, sizeof times) ||
        !GetFileSizeEx(file, &size)) {
        return std::nullopt;
    }
    const std::optional<FileIdentity> identity = identityOfHandle(file);
    if (!identity) return std::nullopt;
    return Version{
        .file = *identity,
        .size = static_cast<std::uint64_t>(size.QuadPart),
        .written = {times.LastWriteTime.QuadPart, 0},
        .changed = {times.ChangeTime.QuadPart, 0},
    };
}

InputFile::InputFile(InputFile&& other) noexcept
    : file_(other.file_), version_(other.version_), failure_(other.failure_.load()) {
    other.file_ = INVALID_HANDLE_VALUE;
}

void InputFile::keepReadFailure() const {
    int none = 0;
    failure_.compare_exchange_strong(none, static_cast<int>(GetLastError()));
}

InputFile::~InputFile() {
    if (file_ != INVALID_HANDLE_VALUE) CloseHandle(file_);
}

// ReadFile and WriteFile take a DWORD count; larger buffers go in pieces.
static constexpr std::size_t IO_PIECE = 64u << 20;

// On a handle opened without FILE_FLAG_OVERLAPPED, a read or write with an
// OVERLAPPED is a plain one that waits, at the offset given.
static OVERLAPPED at(std::uint64_t offset) {
    OVERLAPPED place{};
    place.Offset = static_cast<DWORD>(offset);
    place.OffsetHigh = static_cast<DWORD>(offset >> 32);
    return place;
}

bool InputFile::readAt(std::uint64_t offset, std::span<unsigned char> buffer) const {
    while (!buffer.empty()) {
        const DWORD want = static_cast<DWORD>(std::min(buffer.size(), IO_PIECE));
        OVERLAPPED place = at(offset);
        DWORD got = 0;
        if (!ReadFile(file_, buffer.data(), want, &got, &place)) {
            keepReadFailure();
            return false;
        }
        if (got == 0) return false;
        buffer = buffer.subspan(got);
        offset += got;
    }
    return true;
}

// A synchronous handle read at an offset at or past the end fails with
// ERROR_HANDLE_EOF, which is that end and no failure.
bool InputFile::endsAt(std::uint64_t offset) const {
    unsigned char past = 0;
    OVERLAPPED place = at(offset);
    DWORD got = 0;
    if (!ReadFile(file_, &past, 1, &got, &place)) {
        if (GetLastError() == ERROR_HANDLE_EOF) return true;
        keepReadFailure();
        return false;
    }
    return got == 0;
}

// The temporary name says whose it is, as on POSIX: a write cut short by a
// power cut leaves a file that anyone can tell is ours. It is hidden, so
// that Explorer shows it neither while it is written nor after such a cut,
// and it is its user's only: what it holds may be a plaintext, which the
// replaced file's rights, or the folder's, reach only once it is complete
// and in place. Shared for nothing, it can be neither opened nor renamed
// nor removed by its name until the commit: everything goes through this
// handle, which may read the attributes, set the replaced file's security
// (READ_CONTROL, WRITE_DAC and WRITE_OWNER, which its own access list
// gives) and rename or remove the file (DELETE), as an interruption does.
Result<ReplacingFile> ReplacingFile::create(const std::string& place) {
    static std::atomic<unsigned> counter{0};
    const std::string folder = folderOf(place);
    const std::optional<std::wstring> target = diskFilePath(place);
    if (!target || !nameInFolder(place)) return lastSystemError();
    auto kept = std::make_unique<Place>();
    kept->folderName = folder;
    kept->folder = holdFolder(folder);
    if (!kept->folder) return lastSystemError();
    kept->checked = checkTarget(*target);
    if (!kept->checked && !nothingThere(GetLastError())) return lastSystemError();
    std::optional<OwnerOnlySecurity> security = OwnerOnlySecurity::make();
    if (!security) return lastSystemError();
    SECURITY_ATTRIBUTES ownerOnly{sizeof ownerOnly, security->descriptor(), FALSE};
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string temporary = folder + temporaryFileName(GetCurrentProcessId(), counter++);
        const std::optional<std::wstring> path = diskFilePath(temporary);
        if (!path) return lastSystemError();
        const HANDLE file = createTemporaryFile([&] {
            return CreateFileW(path->c_str(),
                               GENERIC_WRITE | FILE_READ_ATTRIBUTES | DELETE | READ_CONTROL |
                                   WRITE_DAC | WRITE_OWNER,
                               0, &ownerOnly, CREATE_NEW, FILE_ATTRIBUTE_HIDDEN | OPENED_BY_PATH,
                               nullptr);
        });
        if (file != INVALID_HANDLE_VALUE) {
            kept->temporary = *path;
            return ReplacingFile(file, temporary, std::move(kept));
        }
        if (GetLastError() != ERROR_FILE_EXISTS) return lastSystemError();
    }
    return std::error_code(ERROR_FILE_EXISTS, std::system_category());
}

ReplacingFile::ReplacingFile(NativeFile file, std::string temporary, std::unique_ptr<Place> place)
    : file_(file), temporary_(std::move(temporary)), place_(std::move(place)) {}

ReplacingFile::ReplacingFile(ReplacingFile&& other) noexcept
    : file_(other.file_),
      temporary_(std::move(other.temporary_)),
      failure_(other.failure_),
      place_(std::move(other.place_)) {
    other.file_ = INVALID_HANDLE_VALUE;
    other.temporary_.clear();
}

ReplacingFile::~ReplacingFile() {
    discard();
}

bool ReplacingFile::failed() {
    keepFirst(failure_, lastSystemError());
    return false;
}

// A file that cannot be marked for deletion stays, under a name that says
// whose it is, its user's only.
void ReplacingFile::discard() {
    place_.reset();
    if (file_ == INVALID_HANDLE_VALUE) return;
    static_cast<void>(removeTemporaryFile(file_));
    CloseHandle(file_);
    file_ = INVALID_HANDLE_VALUE;
    temporary_.clear();
}

bool ReplacingFile::carryDownloadMarkOf(const std::string& source) {
    const std::optional<std::wstring> path = diskFilePath(source);
    if (!path || !place_) return failed();
    std::optional<Bytes> mark = downloadMarkOf(*path);
    if (!mark) return failed();
    place_->downloadMark = std::move(*mark);
    return true;
}

bool ReplacingFile::writeAt(std::uint64_t offset, std::span<const unsigned char> bytes) {
    while (!bytes.empty()) {
        const DWORD want = static_cast<DWORD>(std::min(bytes.size(), IO_PIECE));
        OVERLAPPED place = at(offset);
        DWORD put = 0;
        if (!WriteFile(file_, bytes.data(), want, &put, &place) || put == 0) return failed();
        bytes = bytes.subspan(put);
        offset += put;
    }
    return true;
}

bool ReplacingFile::commit(const std::string& target, ExistingTarget existing) {
    const std::optional<std::wstring> path = diskFilePath(target);
    const std::optional<std::wstring> name = nameInFolder(target);
    if (!path || !name || !place_ || folderOf(target) != place_->folderName ||
        !putInPlace(file_, *place_, *path, *name, existing)) {
        failed();
        discard();
        return false;
    }
    // The rename went by our handle, and no one shares the file; the target's
    // name is looked at all the same before success is said. Should it name
    // another file, ours is emptied and removed through its handle.
    if (!pathNamesFile(*path, file_)) {
        keepFirst(failure_, std::error_code(ERROR_FILE_EXISTS, std::system_category()));
        FILE_END_OF_FILE_INFO empty{};
        SetFileInformationByHandle(file_, FileEndOfFileInfo, &empty, sizeof empty);
        discard();
        return false;
    }
    temporary_.clear();
    // Once more, now under the target's name, so that the rename too is on
    // disk when success is reported.
    const bool lasting = FlushFileBuffers(file_) != 0 || failed();
    CloseHandle(std::exchange(file_, INVALID_HANDLE_VALUE));
    place_.reset();
    return lasting;
}
