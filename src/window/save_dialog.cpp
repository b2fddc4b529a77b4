#include "window/save_dialog.h"

#include <commdlg.h>

#include "platform/wide_text_win32.h"
#include "window/file_name_buffer.h"

namespace {

// "description|pattern|..." becomes the dialog's list of NUL-terminated texts.
std::wstring filterList(const std::string& filter) {
    if (filter.empty()) return {};
    std::wstring list = widen(filter);
    for (wchar_t& c : list) {
        if (c == L'|') c = L'\0';
    }
    list.append(2, L'\0');
    return list;
}

// The dialog appends the default extension to a name typed without one, so
// "*.txt" must hand over "txt", and a lone "*" (an input without extension)
// nothing, or a typed name would become "name.*".
std::wstring extensionOnly(const std::string& pattern) {
    std::wstring extension = widen(pattern);
    if (extension.starts_with(L'*')) extension.erase(0, 1);
    if (extension.starts_with(L'.')) extension.erase(0, 1);
    return extension;
}

// A bare drive ("C:", the folder part of C:\a.txt) would name that drive's
// current directory rather than its root.
std::wstring folder(const std::string& directory) {
    std::wstring folder = widen(directory);
    if (folder.size() == 2 && folder[1] == L':') folder += L'\\';
    return folder;
}

const wchar_t* orNull(const std::wstring& text) {
    return text.empty() ? nullptr : text.c_str();
}

}  // namespace

SaveDialogFields saveDialogFields(const SaveDialogPreset& preset) {
    return {filterList(preset.filter), folder(preset.initialDirectory),
            extensionOnly(preset.defaultExtension), widen(preset.fileName)};
}

std::optional<std::string> showSaveDialog(HWND owner, const SaveDialogPreset& preset) {
    const SaveDialogFields fields = saveDialogFields(preset);
    std::wstring file = fileNameBuffer(fields.fileName);
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = orNull(fields.filter);
    dialog.lpstrFile = file.data();
    dialog.nMaxFile = static_cast<DWORD>(file.size());
    dialog.lpstrInitialDir = orNull(fields.initialDirectory);
    dialog.lpstrDefExt = orNull(fields.defaultExtension);
    dialog.Flags =
        OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_EXPLORER | OFN_HIDEREADONLY;
    if (!GetSaveFileNameW(&dialog)) return std::nullopt;
    return narrow(bufferText(file));
}
