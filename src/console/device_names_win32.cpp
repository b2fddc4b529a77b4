#include <optional>

#include "console/device_names.h"
#include "platform/disk_paths_win32.h"
#include "platform/wide_text_win32.h"

// A name that is not text is no device's; it is refused as no file's.
bool pathNamesDevice(const std::string& path) {
    const std::optional<std::wstring> name = widenName(path);
    return name && namesDevice(*name);
}
