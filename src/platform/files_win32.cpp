#include <windows.h>

#include <algorithm>
#include <atomic>
#include <utility>

#include "platform/files.h"
#include "platform/folder_of_win32.h"
#include "platform/long_path_win32.h"
#include "platform/put_in_place_win32.h"
#include "platform/retried_file_calls_win32.h"
#include "platform/temporary_files.h"
#include "platform/wide_text_win32.h"

namespace {

std::wstring apiPath(const std::string& path) {
    return fileApiPath(widen(path));
}

}  // namespace

// Others may go on writing, renaming or deleting a file while it is read, as
// an editor that keeps a document open does: the reader fails if the size
// changes under it, and a container's segments fail their tags.
std::optional<InputFile> InputFile::open(const std::string& path) {
    HANDLE file = CreateFileW(apiPath(path).c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE) return std::nullopt;
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file, &size)) {
        CloseHandle(file);
        return std::nullopt;
    }
    return InputFile(file, static_cast<std::uint64_t>(size.QuadPart));
}

InputFile::InputFile(InputFile&& other) noexcept : file_(other.file_), size_(other.size_) {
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
        if (!ReadFile(file_, buffer.data(), want, &got, &place) || got == 0) return false;
        buffer = buffer.subspan(got);
        offset += got;
    }
    return true;
}

bool InputFile::sizeUnchanged() const {
    LARGE_INTEGER size{};
    return GetFileSizeEx(file_, &size) && static_cast<std::uint64_t>(size.QuadPart) == size_;
}

// The temporary name says whose it is, as on POSIX: a write cut short by a
// killed process or a power cut leaves a file that anyone can tell is ours.
// It is hidden, so that Explorer shows it neither while it is written nor
// after such a cut; the commit gives the output the attributes it should
// have, which takes reading them too.
std::optional<ReplacingFile> ReplacingFile::create(const std::string& place) {
    static std::atomic<unsigned> counter{0};
    const std::wstring folder = folderOf(widen(place));
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::wstring temporary = folder + L".morvane-" +
                                       std::to_wstring(GetCurrentProcessId()) + L"-" +
                                       std::to_wstring(counter++) + L".tmp";
        // Remembered for an interruption, which deletes it while it is open.
        if (!rememberTemporaryFile(narrow(temporary))) return std::nullopt;
        HANDLE file =
            CreateFileW(fileApiPath(temporary).c_str(), GENERIC_WRITE | FILE_READ_ATTRIBUTES,
                        FILE_SHARE_DELETE, nullptr, CREATE_NEW, FILE_ATTRIBUTE_HIDDEN, nullptr);
        if (file != INVALID_HANDLE_VALUE) return ReplacingFile(file, narrow(temporary));
        const DWORD error = GetLastError();
        forgetTemporaryFile(narrow(temporary));
        if (error != ERROR_FILE_EXISTS) return std::nullopt;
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

void ReplacingFile::discard() {
    if (file_ != INVALID_HANDLE_VALUE) CloseHandle(file_);
    file_ = INVALID_HANDLE_VALUE;
    // A file that cannot be removed even after a while stays, under a name
    // that says whose it is.
    if (!temporary_.empty()) {
        static_cast<void>(removeFile(apiPath(temporary_)));
        forgetTemporaryFile(temporary_);
    }
    temporary_.clear();
}

bool ReplacingFile::writeAt(std::uint64_t offset, std::span<const unsigned char> bytes) {
    while (!bytes.empty()) {
        const DWORD want = static_cast<DWORD>(std::min(bytes.size(), IO_PIECE));
        OVERLAPPED place = at(offset);
        DWORD put = 0;
        if (!WriteFile(file_, bytes.data(), want, &put, &place) || put == 0) return false;
        bytes = bytes.subspan(put);
        offset += put;
    }
    return true;
}

bool ReplacingFile::commit(const std::string& target, ExistingTarget existing) {
    const bool placed = putInPlace(UniqueFileHandle(std::exchange(file_, INVALID_HANDLE_VALUE)),
                                   apiPath(temporary_), apiPath(target), existing);
    if (!placed) {
        discard();
        return false;
    }
    forgetTemporaryFile(temporary_);
    temporary_.clear();
    return true;
}
