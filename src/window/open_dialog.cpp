#include "window/open_dialog.h"

#include <commdlg.h>

#include "platform/wide_text_win32.h"
#include "window/file_name_buffer.h"

namespace {

// "所有文件|*.*" as the dialog's list of NUL-terminated texts.
constexpr wchar_t ALL_FILES_FILTER[] = L"所有文件\0*.*\0";

// With its trailing separator, so that a program in a drive's root names the
// root and not the drive's current directory.
std::wstring executableFolder() {
    std::wstring path(FILE_NAME_BUFFER_LENGTH, L'\0');
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    path.resize(length);
    const std::size_t separator = path.find_last_of(L"\\/");
    return separator == std::wstring::npos ? std::wstring() : path.substr(0, separator + 1);
}

}  // namespace

std::optional<std::string> showOpenDialog(HWND owner) {
    const std::wstring initialFolder = executableFolder();
    std::wstring file = fileNameBuffer(L"");
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = ALL_FILES_FILTER;
    dialog.lpstrFile = file.data();
    dialog.nMaxFile = static_cast<DWORD>(file.size());
    dialog.lpstrInitialDir = initialFolder.empty() ? nullptr : initialFolder.c_str();
    dialog.Flags =
        OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_EXPLORER | OFN_HIDEREADONLY;
    if (!GetOpenFileNameW(&dialog)) return std::nullopt;
    return narrowName(bufferText(file));
}
