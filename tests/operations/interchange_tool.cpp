// Encrypts or decrypts one file through the real operations, so that a shell
// test can hand files between the Linux and the Windows build.
//   interchange_tool encrypt|decrypt INPUT OUTPUT PASSWORD
#include <cstdio>
#include <string>
#include <vector>

#include "operation_runs.h"
#include "platform/main_arguments.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args = mainArguments(argc, argv);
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
