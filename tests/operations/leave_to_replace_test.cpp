// A file at the chosen name is replaced only when the answer to the save
// dialog gave leave: the window's overwrite prompt does, morvane-cli only
// with --force. Without it, a file there by the time the operation looks,
// one that appeared after morvane-cli's own look too, stays as it is.
#include <gtest/gtest.h>

#include "operations/operation_runs.h"
#include "temp_folder.h"

namespace {

TEST(LeaveToReplace, AFileAtTheChosenNameIsReplacedOnlyWithLeave) {
    const struct {
        const char* what;
        bool leave;
    } answers[] = {{"with leave", true}, {"without leave", false}};
    for (const auto& answer : answers) {
        SCOPED_TRACE(answer.what);
        TempFolder folder;
        const std::string input = folder.file("a.txt");
        const std::string encrypted = folder.file("已加密_a.txt");
        writeFile(input, "the data");
        ASSERT_EQ(encryptFile(input, encrypted, "secret").boxes().back(),
                  successBox("加密", encrypted));
        const std::string taken = folder.file("taken");

        const struct {
            const char* what;
            std::string path;
            const char* kind;
            std::function<void(ScriptedFormPort&)> run;
        } operations[] = {
            {"encrypt", input, "加密",
             [](ScriptedFormPort& port) { EncryptOperation(port, cheapestSettings()).run(); }},
            {"decrypt", encrypted, "解密",
             [](ScriptedFormPort& port) { DecryptOperation(port, cheapestSettings()).run(); }},
        };
        for (const auto& operation : operations) {
            SCOPED_TRACE(operation.what);
            writeFile(taken, "someone else's");
            ScriptedFormPort port;
            port.path = operation.path;
            port.password = port.confirm = "secret";
            port.leaveToReplace = answer.leave;
            port.saveDialog = confirmWith(taken);
            operation.run(port);
            if (answer.leave) {
                EXPECT_EQ(port.boxes().back(), successBox(operation.kind, taken));
                EXPECT_NE(readFile(taken), "someone else's");
            } else {
                EXPECT_EQ(port.boxes().back(),
                          errorBox(std::string("创建") + operation.kind + "文件失败！"));
                EXPECT_EQ(readFile(taken), "someone else's");
            }
            EXPECT_EQ(folder.names(), (std::vector<std::string>{"a.txt", "taken", "已加密_a.txt"}));
        }
    }
}

}  // namespace
