#include <windows.h>
#include <shlwapi.h>

#include "file_extension.h"
#include "wide_text_win32.h"

std::string shellExtension(const std::string& path) {
    const std::wstring wide = widen(path);
    return narrow(PathFindExtensionW(wide.c_str()));
}
