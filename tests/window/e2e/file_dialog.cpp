#include "window/e2e/file_dialog.h"

#include <dlgs.h>

#include "wait_limit.h"
#include "window/e2e/remote_window.h"

namespace {

BOOL CALLBACK keepFirstEdit(HWND window, LPARAM found) {
    if (classOf(window) != L"Edit") return TRUE;
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
}

// The file-name box is an edit box of its own in older dialogs and the edit
// part of a combo box (nested one or two deep) in newer ones.
HWND fileNameBoxOf(HWND dialog) {
    if (HWND combo = GetDlgItem(dialog, cmb13)) {
        HWND edit = nullptr;
        EnumChildWindows(combo, keepFirstEdit, reinterpret_cast<LPARAM>(&edit));
        return edit;
    }
    return GetDlgItem(dialog, edt1);
}

}  // namespace

std::optional<FileDialog> FileDialog::waitFor(DWORD processId) {
    return pollFor([&]() -> std::optional<FileDialog> {
        for (HWND dialog : dialogsOf(processId)) {
            if (HWND box = fileNameBoxOf(dialog)) return FileDialog(dialog, box);
        }
        return std::nullopt;
    });
}

std::optional<std::string> FileDialog::fileName() const {
    return textOf(fileNameBox_);
}

std::optional<std::string> FileDialog::folderName() const {
    return textOf(GetDlgItem(dialog_, cmb2));
}

std::optional<std::string> FileDialog::fileType() const {
    return textOf(GetDlgItem(dialog_, cmb1));
}

bool FileDialog::setFileName(std::string_view name) const {
    return setTextOf(fileNameBox_, name);
}

void FileDialog::post(int button) const {
    PostMessageW(dialog_, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog_, button)));
}

bool FileDialog::press(int button) const {
    post(button);
    return pollFor([&] { return !IsWindow(dialog_); });
}
