#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "operations/form_port.h"

// A SaveDialogPreset in the form GetSaveFileNameW takes.
struct SaveDialogFields {
    std::wstring filter;            // NUL-terminated texts, then one more NUL
    std::wstring initialDirectory;  // empty: the dialog's own choice
    std::wstring defaultExtension;  // without "*."; empty: none
    std::wstring fileName;
};

SaveDialogFields saveDialogFields(const SaveDialogPreset& preset);

// The save dialog 通用对话框2, owned by the window: the confirmed full path,
// or nothing when the user cancels.
std::optional<std::string> showSaveDialog(HWND owner, const SaveDialogPreset& preset);
