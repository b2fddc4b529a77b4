#include "platform/long_path_win32.h"

#include <windows.h>

#include <vector>

namespace {

constexpr std::wstring_view EXTENDED_PREFIX = LR"(\\?\)";
constexpr std::wstring_view EXTENDED_UNC_PREFIX = LR"(\\?\UNC\)";
constexpr std::wstring_view DEVICE_PREFIX = LR"(\\.\)";

bool isSeparator(wchar_t c) {
    return c == L'\\' || c == L'/';
}

bool isDriveAbsolute(std::wstring_view path) {
    return path.size() >= 3 && path[1] == L':' && isSeparator(path[2]) &&
           ((path[0] >= L'A' && path[0] <= L'Z') || (path[0] >= L'a' && path[0] <= L'z'));
}

bool isUnc(std::wstring_view path) {
    return path.size() >= 2 && isSeparator(path[0]) && isSeparator(path[1]);
}

// Neither rooted (\dir) nor on a drive (C:dir): relative to the current directory.
bool isPlainRelative(std::wstring_view path) {
    return !path.empty() && !isSeparator(path[0]) && !(path.size() >= 2 && path[1] == L':');
}

std::wstring currentDirectory() {
    std::wstring directory(GetCurrentDirectoryW(0, nullptr), L'\0');
    directory.resize(GetCurrentDirectoryW(static_cast<DWORD>(directory.size()), directory.data()));
    return directory;
}

std::vector<std::wstring_view> partsOf(std::wstring_view path) {
    std::vector<std::wstring_view> parts;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= path.size(); ++i) {
        if (i == path.size() || isSeparator(path[i])) {
            if (i > start) parts.push_back(path.substr(start, i - start));
            start = i + 1;
        }
    }
    return parts;
}

// The root and the names under it, with "." dropped and ".." taking away the
// name before it but never the root. The system also drops the trailing
// dots and spaces of the last name, which no file name can end in.
std::wstring resolved(std::wstring root, const std::vector<std::wstring_view>& parts,
                      bool endsWithSeparator) {
    std::vector<std::wstring_view> names;
    for (const std::wstring_view part : parts) {
        if (part == L".") continue;
        if (part == L"..") {
            if (!names.empty()) names.pop_back();
            continue;
        }
        names.push_back(part);
    }
    if (!endsWithSeparator && !names.empty()) {
        std::wstring_view& last = names.back();
        while (!last.empty() && (last.back() == L'.' || last.back() == L' ')) {
            last.remove_suffix(1);
        }
    }
    std::wstring path = std::move(root);
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) path += L'\\';
        path += names[i];
    }
    if (endsWithSeparator && !names.empty()) path += L'\\';
    return path;
}

}  // namespace

std::wstring fileApiPath(std::wstring_view path) {
    const std::wstring given(path);
    if (path.starts_with(EXTENDED_PREFIX) || path.starts_with(DEVICE_PREFIX)) return given;
    std::wstring absolute;
    if (isDriveAbsolute(path) || isUnc(path)) {
        absolute = given;
    } else if (isPlainRelative(path)) {
        absolute = currentDirectory() + L'\\' + given;
    } else {
        return given;
    }

    const bool network = isUnc(absolute);
    std::vector<std::wstring_view> parts = partsOf(absolute);
    // A drive's root is C:\, a network path's is \\server\share\, and ".."
    // does not leave it.
    const std::size_t rootParts = network ? 2 : 1;
    if (parts.size() < rootParts) return given;
    std::wstring root = network ? LR"(\\)" : L"";
    for (std::size_t i = 0; i < rootParts; ++i) root += std::wstring(parts[i]) + L'\\';
    parts.erase(parts.begin(), parts.begin() + static_cast<std::ptrdiff_t>(rootParts));

    const std::wstring full = resolved(std::move(root), parts, isSeparator(absolute.back()));
    if (full.size() < MAX_PATH) return given;
    // \\server\share\... becomes \\?\UNC\server\share\...
    if (network) return std::wstring(EXTENDED_UNC_PREFIX) + full.substr(2);
    return std::wstring(EXTENDED_PREFIX) + full;
}
