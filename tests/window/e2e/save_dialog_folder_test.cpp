#include <filesystem>
#include <string>
#include <vector>

#include "window/e2e/e2e_test.h"

namespace {

using SaveDialogFolderTest = E2eTest;

// Windows reopens a save dialog in the folder the user last saved in unless
// the program names the folder in a way it always takes; so after a save
// elsewhere, each use still starts in its own input's folder with the
// suggested name.
TEST_F(SaveDialogFolderTest, OpensInTheInputsFolderOnEveryUse) {
    const std::string first = folder_.file("甲 文件夹");
    const std::string second = folder_.file("乙");
    std::filesystem::create_directories(fsPath(first));
    std::filesystem::create_directories(fsPath(second));
    const std::string input = first + "\\报告.txt";
    writeFile(input, "the report");
    MorvaneApp app({input});
    ASSERT_TRUE(app.isUp());
    ASSERT_NO_FATAL_FAILURE(typePasswords(app, "hunter2", "hunter2"));

    // The user saves the first output in another folder, under a name of their own.
    app.click(ID_ENCRYPT_BUTTON);
    {
        const std::optional<FileDialog> dialog = FileDialog::waitFor(app.processId());
        ASSERT_TRUE(dialog) << "no save dialog appeared";
        EXPECT_EQ(dialog->fileName(), "已加密_报告.txt");
        EXPECT_EQ(dialog->folderName(), "甲 文件夹");
        ASSERT_TRUE(dialog->setFileName(second + "\\别处.txt"));
        ASSERT_TRUE(dialog->confirm());
        const std::optional<MessageBoxSeen> box = waitForMessageBox(app.processId());
        ASSERT_TRUE(box);
        EXPECT_EQ(box->title, "成功");
        ASSERT_TRUE(pressOk(*box));
        ASSERT_TRUE(waitUntilIdle(app));
    }
    ASSERT_EQ(app.text(ID_PATH_EDIT), second + "\\别处.txt");

    struct Use {
        int button;
        std::string input;
        std::string folderName;
        std::string suggestedName;
        std::string output;
    };
    const Use uses[] = {
        {ID_ENCRYPT_BUTTON, input, "甲 文件夹", "已加密_报告.txt", first + "\\已加密_报告.txt"},
        {ID_DECRYPT_BUTTON, second + "\\别处.txt", "乙", "已解密_别处.txt",
         second + "\\已解密_别处.txt"},
    };
    for (const Use& use : uses) {
        SCOPED_TRACE(use.input);
        ASSERT_TRUE(app.setText(ID_PATH_EDIT, use.input));
        app.click(use.button);
        const std::optional<FileDialog> dialog = FileDialog::waitFor(app.processId());
        ASSERT_TRUE(dialog) << "no save dialog appeared";
        EXPECT_EQ(dialog->folderName(), use.folderName);
        EXPECT_EQ(dialog->fileName(), use.suggestedName);
        // Accepted as it stands, the output lands in the folder the dialog shows.
        ASSERT_TRUE(dialog->confirm());
        const std::optional<MessageBoxSeen> box = waitForMessageBox(app.processId());
        ASSERT_TRUE(box);
        EXPECT_EQ(box->title, "成功");
        EXPECT_NE(box->text.find("“" + use.output + "”"), std::string::npos) << box->text;
        ASSERT_TRUE(pressOk(*box));
        ASSERT_TRUE(waitUntilIdle(app));
        EXPECT_TRUE(std::filesystem::exists(fsPath(use.output)));
    }
    EXPECT_EQ(readFile(second + "\\已解密_别处.txt"), "the report");
    EXPECT_EQ(folder_.names(), (std::vector<std::string>{"乙", "甲 文件夹"}));
}

}  // namespace
