// Encrypts or decrypts one file through the real operations, so that a shell
// test can hand files between the Linux and the Windows build.
//   interchange_tool encrypt|decrypt INPUT OUTPUT PASSWORD
#include <cstdio>
#include <string>
#include <vector>

#include "operation_runs.h"

#ifdef _WIN32
#include <windows.h>
#include <shellapi.h>

#include "platform/wide_text_win32.h"

// main's narrow arguments are in the ANSI code page; the program's text is UTF-8.
static std::vector<std::string> arguments(int, char**) {
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> result;
    for (int i = 0; i < count; ++i) result.push_back(narrow(wide[i]));
    LocalFree(wide);
    return result;
}
#else
static std::vector<std::string> arguments(int argc, char** argv) {
    return std::vector<std::string>(argv, argv + argc);
}
#endif

int main(int argc, char** argv) {
    const std::vector<std::string> args = arguments(argc, argv);
    if (args.size() != 5) {
        std::fputs("usage: interchange_tool encrypt|decrypt INPUT OUTPUT PASSWORD\n", stderr);
        return 2;
    }
    const bool encrypt = args[1] == "encrypt";
    const ScriptedFormPort port = encrypt ? encryptFile(args[2], args[3], args[4])
                                          : decryptFile(args[2], args[3], args[4]);
    const std::vector<std::string> boxes = port.boxes();
    for (const std::string& box : boxes) std::printf("%s\n", box.c_str());
    return !boxes.empty() && boxes.back() == successBox(encrypt ? "加密" : "解密", args[3]) ? 0 : 1;
}
