#include <shlwapi.h>
#include <windows.h>

#include "platform/file_extension.h"
#include "platform/wide_text_win32.h"

std::string shellExtension(const std::string& path) {
    const std::wstring wide = widen(path);
    return narrow(PathFindExtensionW(wide.c_str()));
}
