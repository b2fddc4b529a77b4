// Encrypts or decrypts one file through the real operations, so that a shell
// test can hand files between the Linux and the Windows build.
//   interchange_tool encrypt|decrypt INPUT OUTPUT PASSWORD
#include <cstdio>
#include <string>

#include "operation_runs.h"

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fputs("usage: interchange_tool encrypt|decrypt INPUT OUTPUT PASSWORD\n", stderr);
        return 2;
    }
    const std::string mode = argv[1];
    const ScriptedFormPort port = mode == "encrypt" ? encryptFile(argv[2], argv[3], argv[4])
                                                    : decryptFile(argv[2], argv[3], argv[4]);
    const std::string kind = mode == "encrypt" ? "加密" : "解密";
    const std::vector<std::string> boxes = port.boxes();
    for (const std::string& box : boxes) std::printf("%s\n", box.c_str());
    return !boxes.empty() && boxes.back() == successBox(kind, argv[3]) ? 0 : 1;
}
