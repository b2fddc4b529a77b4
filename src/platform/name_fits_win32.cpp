#include "platform/folder_of.h"
#include "platform/name_fits.h"
#include "platform/wide_text_win32.h"

// The temporary name, some thirty characters, always fits.
bool nameFitsItsFolder(const std::string& path) {
    return widen(path.substr(folderOf(path).size())).size() <= 255;
}
