// The window with real Windows files: paths of 300 characters, and a target
// that the user restricted and replaces through the save dialog.
#include "windows_files.h"

#include <string>
#include <vector>

#include "container_header.h"
#include "window/e2e/e2e_test.h"

namespace {

using WindowsFilesTest = E2eTest;

// A file whose path is 300 characters, given as the program's argument, is
// encrypted, and a container at such a path decrypted; the path box and the
// messages show the paths as they are. Wine's file dialog takes no path of
// MAX_PATH characters or more (it opens with an empty name and returns
// nothing for one), so the outputs are saved to a folder of ordinary length.
TEST_F(WindowsFilesTest, EncryptsAndDecryptsAFileWhosePathIs300CharactersLong) {
    const std::string input = fileWithPathLength(folder_, 300, "季度 报告.txt");
    const std::string place = folderOf(input);
    const std::string original(1'500'000, 'q');
    writeFile(input, original);
    MorvaneApp app({input});
    ASSERT_TRUE(app.isUp());
    ASSERT_EQ(app.text(ID_PATH_EDIT), input);
    ASSERT_NO_FATAL_FAILURE(typePasswords(app, "密码", "密码"));

    const std::string encrypted = folder_.file("已加密_季度 报告.txt");
    const std::string deepEncrypted = place + "已加密_季度 报告.txt";
    const std::string decrypted = folder_.file("已解密_季度 报告.txt");
    const struct {
        const char* what;
        int button;
        std::string output;
        std::string successText;
    } steps[] = {
        {"encrypt", ID_ENCRYPT_BUTTON, encrypted, "创建加密文件“"},
        {"decrypt", ID_DECRYPT_BUTTON, decrypted, "创建解密文件“"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.button == ID_DECRYPT_BUTTON) {
            ASSERT_TRUE(CopyFileW(widen(encrypted).c_str(), widen(deepEncrypted).c_str(), TRUE));
            ASSERT_TRUE(app.setText(ID_PATH_EDIT, deepEncrypted));
        }
        app.click(step.button);
        const std::optional<FileDialog> dialog = FileDialog::waitFor(app.processId());
        ASSERT_TRUE(dialog) << "no save dialog appeared";
        ASSERT_TRUE(dialog->setFileName(step.output));
        ASSERT_TRUE(dialog->confirm());
        const std::optional<MessageBoxSeen> box = waitForMessageBox(app.processId());
        ASSERT_TRUE(box) << "no message box after the save dialog";
        EXPECT_EQ(box->text, step.successText + step.output + "”成功！");
        ASSERT_TRUE(pressOk(*box));
        ASSERT_TRUE(waitUntilIdle(app));
        EXPECT_EQ(app.text(ID_PATH_EDIT), step.output);
    }
    EXPECT_TRUE(readFile(decrypted) == original);
    // Decrypted into another folder, nothing was left beside the container.
    EXPECT_EQ(namesIn(place), (std::vector<std::string>{"季度 报告.txt", "已加密_季度 报告.txt"}));
}

// Choosing a read-only, hidden file that only its user may open, and
// agreeing to replace it, replaces its content and nothing else.
TEST_F(WindowsFilesTest, ReplacingARestrictedHiddenReadOnlyFileKeepsAllThat) {
    const std::string name = "报告.txt";
    const std::string original = "the report's own bytes\r\n";
    writeFile(folder_.file(name), original);
    MorvaneApp app({folder_.file(name)});
    ASSERT_TRUE(app.isUp());
    ASSERT_NO_FATAL_FAILURE(typePasswords(app, "口令", "口令"));

    for (const RoundTripStep& step : roundTripSteps(name)) {
        SCOPED_TRACE(step.what);
        const std::string target = folder_.file(step.targetName);
        ASSERT_TRUE(makeTarget(target, "an older file of the same name", RESTRICTED_TARGET));
        const FileLook before = lookOf(target);

        app.click(step.button);
        const std::optional<FileDialog> dialog = FileDialog::waitFor(app.processId());
        ASSERT_TRUE(dialog) << "no save dialog appeared";
        ASSERT_EQ(dialog->fileName(), step.targetName);
        dialog->clickOk();
        const std::optional<MessageBoxSeen> prompt = waitForMessageBox(app.processId());
        ASSERT_TRUE(prompt) << "no box after choosing an existing file";
        ASSERT_TRUE(hasButton(*prompt, IDYES)) << "the box says: " << prompt->text;
        ASSERT_TRUE(pressButton(*prompt, IDYES));
        const std::optional<MessageBoxSeen> box = waitForMessageBox(app.processId());
        ASSERT_TRUE(box) << "no message box after Yes";
        EXPECT_EQ(box->text, step.successText + target + "”成功！");
        ASSERT_TRUE(pressOk(*box));
        ASSERT_TRUE(waitUntilIdle(app));

        EXPECT_EQ(lookOf(target), before);
    }
    EXPECT_TRUE(containerHeader(readFile(folder_.file("已加密_" + name))));
    EXPECT_EQ(readFile(folder_.file("已解密_" + name)), original);
}

}  // namespace
