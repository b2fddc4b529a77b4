// The save dialog's answer never takes the name of a temporary file of
// ours: the sweep of leftovers would take the output for one a run left,
// and remove it. Encrypting and decrypting there fail with the window's
// message of an output that could not be made, with leave to replace or
// without, and nothing is written or replaced.
#include <gtest/gtest.h>

#include <functional>

#include "operations/operation_runs.h"
#include "temp_folder.h"

namespace {

TEST(TemporaryNameTarget, IsNeverTakenByAnOutput) {
    TempFolder folder;
    const std::string input = folder.file("a.txt");
    const std::string encrypted = folder.file("已加密_a.txt");
    writeFile(input, "the data");
    ASSERT_EQ(encryptFile(input, encrypted, "secret").boxes().back(),
              successBox("加密", encrypted));
    writeFile(folder.file(".morvane-1-0.tmp"), "a run's temporary file");
    std::vector<std::string> names = {".morvane-1-0.tmp", ".morvane-999999-0.tmp"};
#ifdef _WIN32
    // As Windows names the file: no dot at its end, in either case.
    names.insert(names.end(), {".MORVANE-2-0.TMP", ".morvane-3-0.tmp. ."});
#endif
    const std::vector<std::string> before = folder.names();
    const struct {
        const char* kind;
        std::function<void(ScriptedFormPort&)> run;
    } operations[] = {
        {"加密",
         [&](ScriptedFormPort& port) {
             port.path = input;
             EncryptOperation(port, cheapestSettings()).run();
         }},
        {"解密",
         [&](ScriptedFormPort& port) {
             port.path = encrypted;
             DecryptOperation(port, cheapestSettings()).run();
         }},
    };
    for (const std::string& name : names) {
        for (const bool leave : {false, true}) {
            for (const auto& operation : operations) {
                SCOPED_TRACE(name + (leave ? ", with leave, " : ", ") + operation.kind);
                ScriptedFormPort port;
                port.password = port.confirm = "secret";
                port.leaveToReplace = leave;
                port.saveDialog = confirmWith(folder.file(name));
                operation.run(port);
                EXPECT_EQ(port.boxes().back(),
                          errorBox(std::string("创建") + operation.kind + "文件失败！"));
                EXPECT_EQ(folder.names(), before);
                EXPECT_EQ(readFile(folder.file(".morvane-1-0.tmp")), "a run's temporary file");
            }
        }
    }
}

}  // namespace
