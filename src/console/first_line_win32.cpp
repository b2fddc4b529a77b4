#include "console/first_line.h"
#include "console/handle_line_win32.h"
#include "platform/failure_reason.h"
#include "platform/long_path_win32.h"
#include "platform/unique_handle_win32.h"
#include "platform/wide_text_win32.h"

LineRead readFirstLine(const std::string& path, std::string& line) {
    const UniqueFileHandle file(CreateFileW(fileApiPath(widen(path)).c_str(), GENERIC_READ,
                                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                                            nullptr));
    if (!file) return noted(LineRead::Unreadable);
    return readHandleLine(file.get(), line);
}
