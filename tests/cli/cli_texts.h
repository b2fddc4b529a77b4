#pragma once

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

// morvane-cli's lines of success, with the output as it was given.
inline std::string encryptedLine(const std::string& output) {
    return "创建加密文件“" + output + "”成功！\n";
}
inline std::string decryptedLine(const std::string& output) {
    return "创建解密文件“" + output + "”成功！\n";
}
