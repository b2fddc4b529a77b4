#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

// One of the program's file dialogs (its "Save As" dialog or the open dialog
// of 选择), driven through its file-name box and its OK and Cancel buttons.
class FileDialog {
  public:
    // The dialog, once one is up with its file-name box.
    [[nodiscard]] static std::optional<FileDialog> waitFor(DWORD processId);

    HWND window() const { return dialog_; }
    [[nodiscard]] std::optional<std::string> fileName() const;
    // The folder the dialog shows, by its name in the "save in" list.
    [[nodiscard]] std::optional<std::string> folderName() const;
    // The chosen entry of the "files of type" list: the filter's description.
    [[nodiscard]] std::optional<std::string> fileType() const;
    [[nodiscard]] bool setFileName(std::string_view name) const;
    // Both return once the dialog has gone; false if it stays.
    [[nodiscard]] bool confirm() const { return press(IDOK); }
    [[nodiscard]] bool cancel() const { return press(IDCANCEL); }
    // Presses OK and returns at once, for a dialog that may stay behind a
    // prompt of its own.
    void clickOk() const { post(IDOK); }
    [[nodiscard]] bool isOpen() const { return IsWindow(dialog_) != FALSE; }

  private:
    FileDialog(HWND dialog, HWND fileNameBox) : dialog_(dialog), fileNameBox_(fileNameBox) {}
    void post(int button) const;
    [[nodiscard]] bool press(int button) const;

    HWND dialog_;
    HWND fileNameBox_;
};
