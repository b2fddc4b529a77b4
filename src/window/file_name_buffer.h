#pragma once

#include <string>

// Room for the longest path Windows takes, for the file dialogs' answer.
inline constexpr std::size_t FILE_NAME_BUFFER_LENGTH = 32768;

// A dialog's file-name buffer holding the text, cut to fit if need be.
std::wstring fileNameBuffer(const std::wstring& text);

// The text in a dialog's buffer, up to its terminating NUL.
std::wstring bufferText(const std::wstring& buffer);
