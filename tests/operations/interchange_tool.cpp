// Encrypts or decrypts one file through the real operations, so that a shell
// test can hand files between the Linux and the Windows build, and a test can
// run an operation in a fresh process of its own.
//   interchange_tool encrypt|decrypt INPUT OUTPUT PASSWORD [GROWTH]
// GROWTH (POSIX): the bytes by which the address space may grow beyond what
// the process maps when it starts.
#include <cstdio>
#include <string>
#include <vector>

#include "console/main_arguments.h"
#include "operations/operation_runs.h"

#ifndef _WIN32
#include "in_child_posix.h"
#endif

int main(int argc, char** argv) {
    std::vector<std::string> args = mainArguments(argc, argv);
#ifndef _WIN32
    if (args.size() == 5) {
        if (!limitAddressSpaceGrowth(std::stoull(args[4]))) return 2;
        args.pop_back();
    }
#endif
    if (args.size() != 4) {
        std::fputs("usage: interchange_tool encrypt|decrypt INPUT OUTPUT PASSWORD [GROWTH]\n",
                   stderr);
        return 2;
    }
    const bool encrypt = args[0] == "encrypt";
    const ScriptedFormPort port =
        encrypt ? encryptFile(args[1], args[2], args[3]) : decryptFile(args[1], args[2], args[3]);
    const std::vector<std::string> boxes = port.boxes();
    for (const std::string& box : boxes) std::printf("%s\n", box.c_str());
    return !boxes.empty() && boxes.back() == successBox(encrypt ? "加密" : "解密", args[2]) ? 0 : 1;
}
