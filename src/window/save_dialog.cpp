#include "window/save_dialog.h"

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

// The suggestion goes in whole, folder and name, as the file-name buffer:
// Windows 7 and later open a path there in its own folder. An initial
// directory beside it would be looked at first, and one equal to the first
// ever given passed over for the folder the user last saved in.
std::wstring pathIn(const std::wstring& folder, const std::wstring& name) {
    if (folder.empty() || folder.ends_with(L'\\') || folder.ends_with(L'/')) return folder + name;
    return folder + L'\\' + name;
}

const wchar_t* orNull(const std::wstring& text) {
    return text.empty() ? nullptr : text.c_str();
}

}  // namespace

SaveDialogRequest::SaveDialogRequest(HWND owner, const SaveDialogPreset& preset)
    : filter_(filterList(preset.filter)),
      defaultExtension_(extensionOnly(preset.defaultExtension)),
      file_(fileNameBuffer(pathIn(folder(preset.initialDirectory), widen(preset.fileName)))) {
    dialog_.lStructSize = sizeof(dialog_);
    dialog_.hwndOwner = owner;
    dialog_.lpstrFilter = orNull(filter_);
    dialog_.lpstrFile = file_.data();
    dialog_.nMaxFile = static_cast<DWORD>(file_.size());
    // The folder is named in the file-name buffer only (see pathIn); a bare
    // name, with no folder, leaves the folder to the dialog.
    dialog_.lpstrInitialDir = nullptr;
    dialog_.lpstrDefExt = orNull(defaultExtension_);
    dialog_.Flags =
        OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_EXPLORER | OFN_HIDEREADONLY;
}

std::optional<std::string> SaveDialogRequest::show() {
    if (!GetSaveFileNameW(&dialog_)) return std::nullopt;
    return narrow(bufferText(file_));
}

std::optional<std::string> showSaveDialog(HWND owner, const SaveDialogPreset& preset) {
    return SaveDialogRequest(owner, preset).show();
}
