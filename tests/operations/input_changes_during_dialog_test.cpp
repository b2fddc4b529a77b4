// The save dialog stands between the encryption's check that its input exists
// and its read of it, and between the decryption's check of its container and
// the write of its data; the user can do anything meanwhile.
#include <gtest/gtest.h>

#include <functional>

#include "operations/operation_runs.h"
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
        EncryptOperation(port, cheapestSettings()).run();

        EXPECT_EQ(port.events, (std::vector<std::string>{"dialog 已加密_in.txt",
                                                         errorBox("读取指定文件失败！")}));
        if (!c.ontoInput) {
            EXPECT_EQ(readFile(output), "old content");
        }
        EXPECT_EQ(folder.names(), c.left);
    }
}

// After the dialog the container is read again, wherever the output goes,
// and must still be the container that was checked: nothing of another is
// written, and nothing is left anywhere.
TEST(InputChangesDuringTheDialog, ADecryptionWritesOnlyWhatItChecked) {
    const std::string original = std::string(3 << 20, 'o');
    const auto replaceWith = [](const std::string& content) {
        return [content](const TempFolder& folder, const std::string& container) {
            const std::string other = folder.file("other.txt");
            writeFile(other, content);
            EXPECT_EQ(encryptFile(other, container, "secret").boxes().back(),
                      successBox("加密", container));
            removeFile(other);
        };
    };
    const auto flipLastByte = [](const TempFolder&, const std::string& container) {
        std::string bytes = readFile(container);
        bytes.back() = static_cast<char>(bytes.back() ^ 1);
        writeFile(container, bytes);
    };
    const struct {
        const char* name;
        std::function<void(const TempFolder&, const std::string&)> change;
        const char* message;
        std::vector<std::string> left;  // in the container's folder afterwards
    } cases[] = {
        {"replaced", replaceWith("another file"), "文件已经被非法篡改！", {"已加密_in.txt"}},
        {"replaced by one of the same size",
         replaceWith(original),
         "文件已经被非法篡改！",
         {"已加密_in.txt"}},
        {"altered", flipLastByte, "文件已经被非法篡改！", {"已加密_in.txt"}},
        {"removed",
         [](const TempFolder&, const std::string& container) { removeFile(container); },
         "打开指定加密文件失败！",
         {}},
    };
    for (const auto& c : cases) {
        for (const bool elsewhere : {false, true}) {
            SCOPED_TRACE(std::string(c.name) +
                         (elsewhere ? ", output elsewhere" : ", output beside"));
            TempFolder folder;
            TempFolder other;
            const std::string input = folder.file("in.txt");
            const std::string container = folder.file("已加密_in.txt");
            writeFile(input, original);
            ASSERT_EQ(encryptFile(input, container, "secret").boxes().back(),
                      successBox("加密", container));
            removeFile(input);
            const std::string output = (elsewhere ? other : folder).file("已解密_in.txt");
            ScriptedFormPort port;
            port.path = container;
            port.password = "secret";
            port.saveDialog = [&](const SaveDialogPreset&) -> std::optional<std::string> {
                c.change(folder, container);
                return output;
            };
            DecryptOperation(port, cheapestSettings()).run();
            EXPECT_EQ(port.boxes(), std::vector<std::string>{errorBox(c.message)});
            EXPECT_EQ(folder.names(), c.left);
            EXPECT_TRUE(other.names().empty());
        }
    }
}

}  // namespace
