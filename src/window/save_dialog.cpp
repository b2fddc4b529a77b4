#include "window/save_dialog.h"

#include "platform/wide_text_win32.h"
#include "window/file_name_buffer.h"

namespace {

// One entry whose description is its pattern, "*.txt", or "*" for a name
// without extension: the dialog's list of NUL-terminated texts.
std::wstring filterList(const std::string& extension) {
    const std::wstring pattern = L"*" + widen(extension);
    return pattern + L'\0' + pattern + L'\0' + L'\0';
}

// The dialog appends the default extension to a name typed without one, so
// it takes "txt" without its dot, and nothing for an input without
// extension (or one that ends in a dot), or a typed name would become
// "name.*" or "name.".
std::wstring defaultExtension(const std::string& extension) {
    return extension.size() > 1 ? widen(extension.substr(1)) : std::wstring();
}

const wchar_t* orNull(const std::wstring& text) {
    return text.empty() ? nullptr : text.c_str();
}

}  // namespace

// The suggestion goes in whole, folder and name, as the file-name buffer:
// the dialog opens in the buffer's folder on every use. An initial directory
// it would look at first, and pass over one equal to the first it was ever
// given for the folder the user last saved in (Windows 7 and later).
SaveDialogRequest::SaveDialogRequest(HWND owner, const SaveDialogPreset& preset)
    : filter_(filterList(preset.extension)),
      defaultExtension_(defaultExtension(preset.extension)),
      file_(fileNameBuffer(widen(suggestedPath(preset)))) {
    dialog_.lStructSize = sizeof(dialog_);
    dialog_.hwndOwner = owner;
    dialog_.lpstrFilter = filter_.c_str();
    dialog_.lpstrFile = file_.data();
    dialog_.nMaxFile = static_cast<DWORD>(file_.size());
    // A bare name, with no folder, leaves the folder to the dialog.
    dialog_.lpstrInitialDir = nullptr;
    dialog_.lpstrDefExt = orNull(defaultExtension_);
    dialog_.Flags =
        OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_EXPLORER | OFN_HIDEREADONLY;
}

std::optional<std::string> SaveDialogRequest::show() {
    if (!GetSaveFileNameW(&dialog_)) return std::nullopt;
    return narrowName(bufferText(file_));
}

std::optional<std::string> showSaveDialog(HWND owner, const SaveDialogPreset& preset) {
    return SaveDialogRequest(owner, preset).show();
}
