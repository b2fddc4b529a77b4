#include "window/file_name_buffer.h"

#include <algorithm>

std::wstring fileNameBuffer(const std::wstring& text) {
    std::wstring buffer(FILE_NAME_BUFFER_LENGTH, L'\0');
    buffer.replace(0, std::min(text.size(), FILE_NAME_BUFFER_LENGTH - 1), text);
    return buffer;
}

std::wstring bufferText(const std::wstring& buffer) {
    return buffer.substr(0, buffer.find(L'\0'));
}
