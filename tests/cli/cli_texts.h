#pragma once

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <cstring>
#endif

#include <cstddef>
#include <random>
#include <string>

// The password that the CLI tests give morvane-cli.
inline const std::string PASSWORD = "口令 pass";

// Bytes that look random, the same ones for a size every time. Over a
// megabyte, a container of them holds several segments.
inline std::string someBytes(std::size_t size) {
    std::mt19937 random(static_cast<std::mt19937::result_type>(size));
    std::string bytes(size, '\0');
    for (char& byte : bytes) byte = static_cast<char>(random());
    return bytes;
}

// morvane-cli's lines of success in English, with the output as it was
// given.
inline std::string encryptedLine(const std::string& output) {
    return "created the encrypted file “" + output + "”\n";
}
inline std::string decryptedLine(const std::string& output) {
    return "created the decrypted file “" + output + "”\n";
}
inline std::string verifiedLine(const std::string& file) {
    return "the encrypted file “" + file + "” is sound\n";
}

// The system's words for an error, in brackets after a message, as
// morvane-cli in English gives them: errno's on POSIX, GetLastError()'s on
// Windows.
inline std::string systemReason([[maybe_unused]] int posixError,
                                [[maybe_unused]] unsigned long windowsError) {
#ifdef _WIN32
    wchar_t text[256];
    DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                  nullptr, windowsError, 0, text, 256, nullptr);
    while (length > 0 && (text[length - 1] == L'\r' || text[length - 1] == L'\n' ||
                          text[length - 1] == L' ' || text[length - 1] == L'.')) {
        --length;
    }
    std::string reason;
    for (DWORD i = 0; i < length; ++i) reason += static_cast<char>(text[i]);
    return " (" + reason + ")";
#else
    return " (" + std::string(std::strerror(posixError)) + ")";
#endif
}

// Of a file that is not there.
inline std::string missingFileReason() {
#ifdef _WIN32
    return systemReason(0, ERROR_FILE_NOT_FOUND);
#else
    return systemReason(ENOENT, 0);
#endif
}

// What morvane-cli says, on standard error, after its usage error's first line.
inline const std::string USAGE_LINES =
    "usage: morvane-cli encrypt FILE... [-o OUT] [options]\n"
    "       morvane-cli decrypt FILE... [-o OUT] [options]\n"
    "       morvane-cli verify FILE... [options]\n"
    "       morvane-cli help | version\n"
    "see morvane-cli --help\n";
