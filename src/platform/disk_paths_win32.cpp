#include "platform/disk_paths_win32.h"

#include <windows.h>

#include <array>

#include "platform/long_path_win32.h"
#include "platform/wide_text_win32.h"

namespace {

bool isSeparator(wchar_t c) {
    return c == L'\\' || c == L'/';
}

wchar_t upper(wchar_t c) {
    return c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - L'a' + L'A') : c;
}

// Compares ASCII letters without their case.
bool sameName(std::wstring_view name, std::wstring_view kept) {
    if (name.size() != kept.size()) return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (upper(name[i]) != kept[i]) return false;
    }
    return true;
}

bool startsWithName(std::wstring_view path, std::wstring_view kept) {
    return path.size() >= kept.size() && sameName(path.substr(0, kept.size()), kept);
}

constexpr std::array<std::wstring_view, 6> KEPT_NAMES = {L"CON", L"PRN",    L"AUX",
                                                         L"NUL", L"CONIN$", L"CONOUT$"};
constexpr std::array<std::wstring_view, 2> NUMBERED_NAMES = {L"COM", L"LPT"};
// A digit, or a superscript one, which Windows also takes there.
bool isPortNumber(wchar_t c) {
    return (c >= L'0' && c <= L'9') || c == L'\u00B9' || c == L'\u00B2' || c == L'\u00B3';
}

// The last part of the path, up to its first dot or colon, without the
// spaces before that: what Windows compares with the kept names.
std::wstring_view deviceStem(std::wstring_view path) {
    std::size_t start = path.size();
    while (start > 0 && !isSeparator(path[start - 1])) --start;
    std::wstring_view last = path.substr(start);
    // C:NUL, on a drive but in no folder.
    if (start == 0 && last.size() >= 2 && last[1] == L':') last.remove_prefix(2);
    last = last.substr(0, last.find_first_of(L".:"));
    while (!last.empty() && last.back() == L' ') last.remove_suffix(1);
    return last;
}

bool isKeptName(std::wstring_view stem) {
    for (const std::wstring_view kept : KEPT_NAMES) {
        if (sameName(stem, kept)) return true;
    }
    for (const std::wstring_view numbered : NUMBERED_NAMES) {
        if (stem.size() == numbered.size() + 1 && startsWithName(stem, numbered) &&
            isPortNumber(stem.back())) {
            return true;
        }
    }
    return false;
}

// \\.\, \\?\ and their forms with slashes, or \??\: the prefixes that hand
// what follows to the system's object namespace.
std::optional<std::wstring_view> afterNamespacePrefix(std::wstring_view path) {
    if (path.size() >= 4 && path[0] == L'\\' && path[1] == L'?' && path[2] == L'?' &&
        path[3] == L'\\') {
        return path.substr(4);
    }
    if (path.size() >= 3 && isSeparator(path[0]) && isSeparator(path[1]) &&
        (path[2] == L'.' || path[2] == L'?') && (path.size() == 3 || isSeparator(path[3]))) {
        return path.substr(std::min<std::size_t>(path.size(), 4));
    }
    return std::nullopt;
}

// What follows \\?\ in the extended form of an ordinary path.
bool isExtendedFilePath(std::wstring_view path, std::wstring_view rest) {
    if (!path.starts_with(LR"(\\?\)")) return false;
    const bool drive =
        rest.size() >= 2 && rest[1] == L':' &&
        ((rest[0] >= L'A' && rest[0] <= L'Z') || (rest[0] >= L'a' && rest[0] <= L'z')) &&
        (rest.size() == 2 || rest[2] == L'\\');
    return drive || startsWithName(rest, L"UNC\\") || startsWithName(rest, L"VOLUME{");
}

}  // namespace

bool namesDevice(std::wstring_view path) {
    if (const std::optional<std::wstring_view> rest = afterNamespacePrefix(path)) {
        if (!isExtendedFilePath(path, *rest)) return true;
    }
    return isKeptName(deviceStem(path));
}

bool namesLocalPipe(std::wstring_view path) {
    const std::optional<std::wstring_view> rest = afterNamespacePrefix(path);
    return rest && !path.starts_with(LR"(\??\)") && rest->size() > 5 &&
           startsWithName(*rest, L"PIPE") && isSeparator((*rest)[4]);
}

std::optional<std::wstring> diskFilePath(std::string_view path) {
    const std::optional<std::wstring> wide = widenName(path);
    if (!wide || wide->empty() || namesDevice(*wide)) {
        SetLastError(ERROR_INVALID_NAME);
        return std::nullopt;
    }
    return fileApiPath(*wide);
}
