#include <windows.h>

#include <algorithm>
#include <atomic>
#include <utility>

#include "platform/failure_reason.h"
#include "platform/file_identity_win32.h"
#include "platform/files.h"
#include "platform/folder_of.h"
#include "platform/long_path_win32.h"
#include "platform/put_in_place_win32.h"
#include "platform/temporary_files_win32.h"
#include "platform/temporary_name.h"
#include "platform/wide_text_win32.h"

namespace {

std::wstring apiPath(const std::string& path) {
    return fileApiPath(widen(path));
}

}  // namespace

// Others may go on writing, renaming or deleting a file while it is read, as
// an editor that keeps a document open does: the reader sees a write in the
// file's size or times once it has read everything (unchanged()), and a
// container's segments fail their tags.
std::optional<InputFile> InputFile::open(const std::string& path) {
    HANDLE file = CreateFileW(apiPath(path).c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE) return noted(std::nullopt);
    const std::optional<Version> version = versionOf(file);
    if (!version) {
        CloseHandle(file);
        return std::nullopt;
    }
    return InputFile(file, *version);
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
        .volume = identity->volume,
        .fileHigh = identity->fileHigh,
        .fileLow = identity->fileLow,
        .size = static_cast<std::uint64_t>(size.QuadPart),
        .written = {times.LastWriteTime.QuadPart, 0},
        .changed = {times.ChangeTime.QuadPart, 0},
    };
}

InputFile::InputFile(InputFile&& other) noexcept : file_(other.file_), version_(other.version_) {
    other.file_ = INVALID_HANDLE_VALUE;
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
        if (!ReadFile(file_, buffer.data(), want, &got, &place)) return noted(false);
        if (got == 0) return false;
        buffer = buffer.subspan(got);
        offset += got;
    }
    return true;
}

// The temporary name says whose it is, as on POSIX: a write cut short by a
// killed process or a power cut leaves a file that anyone can tell is ours.
// It is hidden, so that Explorer shows it neither while it is written nor
// after such a cut. Shared for nothing, it can be neither opened nor renamed
// nor removed by its name until the commit: everything goes through this
// handle, which may read the attributes, set the replaced file's security
// (READ_CONTROL and WRITE_DAC, which its owner has) and rename or remove
// the file (DELETE), as an interruption does.
std::optional<ReplacingFile> ReplacingFile::create(const std::string& place) {
    static std::atomic<unsigned> counter{0};
    const std::string folder = folderOf(place);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string temporary = folder + temporaryFileName(GetCurrentProcessId(), counter++);
        const HANDLE file = createTemporaryFile([&] {
            return CreateFileW(
                apiPath(temporary).c_str(),
                GENERIC_WRITE | FILE_READ_ATTRIBUTES | DELETE | READ_CONTROL | WRITE_DAC, 0,
                nullptr, CREATE_NEW, FILE_ATTRIBUTE_HIDDEN, nullptr);
        });
        if (file != INVALID_HANDLE_VALUE) return ReplacingFile(file, temporary);
        if (GetLastError() != ERROR_FILE_EXISTS) return noted(std::nullopt);
    }
    return std::nullopt;
}

ReplacingFile::ReplacingFile(ReplacingFile&& other) noexcept
    : file_(other.file_), temporary_(std::move(other.temporary_)) {
    other.file_ = INVALID_HANDLE_VALUE;
    other.temporary_.clear();
}

ReplacingFile::~ReplacingFile() {
    discard();
}

// A file that cannot be marked for deletion stays, under a name that says
// whose it is.
void ReplacingFile::discard() {
    if (file_ == INVALID_HANDLE_VALUE) return;
    static_cast<void>(removeTemporaryFile(file_));
    CloseHandle(file_);
    file_ = INVALID_HANDLE_VALUE;
    temporary_.clear();
}

bool ReplacingFile::writeAt(std::uint64_t offset, std::span<const unsigned char> bytes) {
    while (!bytes.empty()) {
        const DWORD want = static_cast<DWORD>(std::min(bytes.size(), IO_PIECE));
        OVERLAPPED place = at(offset);
        DWORD put = 0;
        if (!WriteFile(file_, bytes.data(), want, &put, &place) || put == 0) return noted(false);
        bytes = bytes.subspan(put);
        offset += put;
    }
    return true;
}

bool ReplacingFile::commit(const std::string& target, ExistingTarget existing) {
    if (!putInPlace(file_, apiPath(target), existing)) {
        noteFailedCall();
        discard();
        return false;
    }
    temporary_.clear();
    // Once more, now under the target's name, so that the rename too is on
    // disk when success is reported.
    const bool lasting = FlushFileBuffers(file_) != 0 || noted(false);
    CloseHandle(std::exchange(file_, INVALID_HANDLE_VALUE));
    return lasting;
}
