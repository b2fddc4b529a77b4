#pragma once

#include <windows.h>
// Left out of windows.h by WIN32_LEAN_AND_MEAN.
#include <commdlg.h>

#include <optional>
#include <string>

#include "operations/save_dialog_preset.h"

// What GetSaveFileNameW is handed for one SaveDialogPreset. The dialog's
// structure points into the texts held beside it, so a request stays where
// it was made.
class SaveDialogRequest {
  public:
    SaveDialogRequest(HWND owner, const SaveDialogPreset& preset);
    SaveDialogRequest(const SaveDialogRequest&) = delete;
    SaveDialogRequest& operator=(const SaveDialogRequest&) = delete;

    const OPENFILENAMEW& dialog() const { return dialog_; }
    // Shows the dialog: the confirmed full path, or nothing when the user cancels.
    [[nodiscard]] std::optional<std::string> show();

  private:
    std::wstring filter_;            // NUL-terminated texts, then one more NUL
    std::wstring defaultExtension_;  // without its dot; empty: none
    std::wstring file_;              // the file-name buffer, also the dialog's answer
    OPENFILENAMEW dialog_{};
};

// The save dialog 通用对话框2, owned by the window: the confirmed full path,
// or nothing when the user cancels.
[[nodiscard]] std::optional<std::string> showSaveDialog(HWND owner, const SaveDialogPreset& preset);
