#include "platform/download_mark_win32.h"

#include "platform/unique_handle_win32.h"

namespace {

constexpr wchar_t MARK_STREAM[] = L":Zone.Identifier";
constexpr DWORD OPENED_BY_PATH = SECURITY_SQOS_PRESENT | SECURITY_IDENTIFICATION;
// A mark is a few lines of text; one larger than this is no mark of Windows'.
constexpr DWORD LARGEST_MARK = 1 << 20;

}  // namespace

DWORD volumeFlagsOf(HANDLE file) {
    DWORD flags = 0;
    if (!GetVolumeInformationByHandleW(file, nullptr, 0, nullptr, nullptr, &flags, nullptr, 0)) {
        return 0;
    }
    return flags;
}

bool keepsNamedStreams(DWORD volumeFlags) {
    return (volumeFlags & FILE_NAMED_STREAMS) != 0;
}

std::optional<Bytes> downloadMarkOf(const std::wstring& path) {
    {
        const UniqueFileHandle file(
            CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                        OPEN_EXISTING, OPENED_BY_PATH, nullptr));
        if (!file) return std::nullopt;
        if (!keepsNamedStreams(volumeFlagsOf(file.get()))) return Bytes();
    }
    const UniqueFileHandle stream(
        CreateFileW((path + MARK_STREAM).c_str(), GENERIC_READ,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                    OPENED_BY_PATH, nullptr));
    if (!stream) {
        if (GetLastError() == ERROR_FILE_NOT_FOUND) return Bytes();
        return std::nullopt;
    }
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(stream.get(), &size) || size.QuadPart > LARGEST_MARK) return std::nullopt;
    Bytes mark(static_cast<std::size_t>(size.QuadPart));
    DWORD got = 0;
    if (!mark.empty() &&
        (!ReadFile(stream.get(), mark.data(), static_cast<DWORD>(mark.size()), &got, nullptr) ||
         got != mark.size())) {
        return std::nullopt;
    }
    return mark;
}

bool markAsDownloaded(HANDLE file, const std::wstring& path, const Bytes& mark) {
    if (mark.empty() || !keepsNamedStreams(volumeFlagsOf(file))) return true;
    const UniqueFileHandle stream(CreateFileW((path + MARK_STREAM).c_str(), GENERIC_WRITE, 0,
                                              nullptr, CREATE_ALWAYS, OPENED_BY_PATH, nullptr));
    DWORD put = 0;
    return stream &&
           WriteFile(stream.get(), mark.data(), static_cast<DWORD>(mark.size()), &put, nullptr) &&
           put == mark.size() && FlushFileBuffers(stream.get());
}
