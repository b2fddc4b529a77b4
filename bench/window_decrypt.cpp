// The window's way of decrypting, timed through DecryptOperation with a
// scripted port that answers the save dialog at once: the check before the
// dialog, then the second reading into the chosen folder. On a container at
// the cheapest key-derivation cost its time is the payload's own.
//   window_decrypt CONTAINER OUTPUT PASSWORD
#include <chrono>
#include <cstdio>
#include <string>

#include "operations/decrypt_operation.h"
#include "scripted_form_port.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fputs("usage: window_decrypt CONTAINER OUTPUT PASSWORD\n", stderr);
        return 2;
    }
    using Clock = std::chrono::steady_clock;
    const std::string output = argv[2];
    ScriptedFormPort port;
    port.path = argv[1];
    port.password = argv[3];
    Clock::time_point asked;
    port.saveDialog = [&](const SaveDialogPreset&) -> std::optional<std::string> {
        asked = Clock::now();
        return output;
    };
    const Clock::time_point start = Clock::now();
    DecryptOperation(port, OperationSettings::standard()).run();
    const Clock::time_point end = Clock::now();

    const std::string success = "box 64 成功 创建解密文件“" + output + "”成功！";
    if (port.boxes() != std::vector<std::string>{success}) {
        for (const std::string& box : port.boxes()) std::fprintf(stderr, "%s\n", box.c_str());
        return 1;
    }
    const auto seconds = [](Clock::duration span) {
        return std::chrono::duration<double>(span).count();
    };
    std::printf("check %.3f s, after the dialog %.3f s, in all %.3f s\n", seconds(asked - start),
                seconds(end - asked), seconds(end - start));
    return 0;
}
