#pragma once

#include <windows.h>

#include <optional>
#include <string>

// The open dialog 通用对话框1, owned by the window and opened in the folder
// of the program's executable: the chosen full path, or nothing on cancel.
std::optional<std::string> showOpenDialog(HWND owner);
