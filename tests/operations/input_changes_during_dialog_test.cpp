// The save dialog stands between the encryption's check that its input exists
// and its read of it, and the user can do anything meanwhile.
#include <gtest/gtest.h>

#include <functional>

#include "operation_runs.h"
#include "temp_folder.h"

namespace {

void removeFile(const std::string& path) {
    std::filesystem::remove(fsPath(path));
}

TEST(InputChangesDuringTheDialog, AnInputGoneBeforeTheReadIsReportedAndNothingIsWritten) {
    const struct {
        const char* name;
        bool ontoInput;
        std::function<void(const std::string&)> change;
        std::vector<std::string> left;  // in the folder afterwards
    } cases[] = {
        {"deleted", false, removeFile, {"已加密_in.txt"}},
        {"deleted, and chosen as the output", true, removeFile, {}},
        {"replaced by a folder",
         false,
         [](const std::string& input) {
             removeFile(input);
             std::filesystem::create_directory(fsPath(input));
         },
         {"in.txt", "已加密_in.txt"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const std::string input = folder.file("in.txt");
        const std::string output = c.ontoInput ? input : folder.file("已加密_in.txt");
        writeFile(input, "data");
        if (!c.ontoInput) writeFile(output, "old content");
        ScriptedFormPort port;
        port.path = input;
        port.password = port.confirm = "secret";
        port.saveDialog = [&](const SaveDialogPreset&) -> std::optional<std::string> {
            c.change(input);
            return output;
        };
        EncryptOperation(port, KdfCost::cheapest()).run();

        EXPECT_EQ(port.events, (std::vector<std::string>{"dialog 已加密_in.txt",
                                                         errorBox("读取指定文件失败！")}));
        if (!c.ontoInput) {
            EXPECT_EQ(readFile(output), "old content");
        }
        EXPECT_EQ(folder.names(), c.left);
    }
}

}  // namespace
