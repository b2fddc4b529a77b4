// Encrypts or decrypts one file through the real operations, so that a shell
// test can hand files between the Linux and the Windows build.
//   interchange_tool encrypt|decrypt INPUT OUTPUT PASSWORD
#include <cstdio>
#include <string>
#include <vector>

#include "operation_runs.h"

#ifdef _WIN32
#include "platform/program_arguments_win32.h"

// main's narrow arguments are in the ANSI code page; the program's text is UTF-8.
static std::vector<std::string> arguments(int, char**) {
    return programArguments();
}
#else
static std::vector<std::string> arguments(int argc, char** argv) {
    return std::vector<std::string>(argv + 1, argv + argc);
}
#endif

int main(int argc, char** argv) {
    const std::vector<std::string> args = arguments(argc, argv);
    if (args.size() != 4) {
        std::fputs("usage: interchange_tool encrypt|decrypt INPUT OUTPUT PASSWORD\n", stderr);
        return 2;
    }
    const bool encrypt = args[0] == "encrypt";
    const ScriptedFormPort port =
        encrypt ? encryptFile(args[1], args[2], args[3]) : decryptFile(args[1], args[2], args[3]);
    const std::vector<std::string> boxes = port.boxes();
    for (const std::string& box : boxes) std::printf("%s\n", box.c_str());
    return !boxes.empty() && boxes.back() == successBox(encrypt ? "加密" : "解密", args[2]) ? 0 : 1;
}
