#include <string>

#include "window/e2e/e2e_test.h"

namespace {

using namespace std::string_literals;
using EncryptDecryptTest = E2eTest;

// Every byte value, and more than one container segment (1 MiB), so that the
// round trip shows no byte is lost, translated or cut at a boundary.
std::string sampleContent() {
    std::string content;
    for (int i = 0; content.size() < 1'500'000; ++i) content += static_cast<char>(i * 7 % 256);
    return content + "\r\n\n\0end"s;
}

TEST_F(EncryptDecryptTest, RoundTripThroughTheWindowGivesBackTheExactBytes) {
    const std::string name = "季度 报告.txt";
    const std::string input = folder_.file(name);
    const std::string original = sampleContent();
    writeFile(input, original);
    MorvaneApp app({input});
    ASSERT_TRUE(app.isUp());
    ASSERT_NO_FATAL_FAILURE(typePasswords(app, "密码 with space", "密码 with space"));

    MessageBoxSeen box;
    ASSERT_NO_FATAL_FAILURE(runAcceptingSuggestion(app, ID_ENCRYPT_BUTTON, "已加密_" + name, box));
    const std::string encrypted = folder_.file("已加密_" + name);
    EXPECT_EQ(box.title, "成功");
    EXPECT_EQ(box.text, "创建加密文件“" + encrypted + "”成功！");
    EXPECT_TRUE(box.hasIcon);
    EXPECT_EQ(app.text(ID_PATH_EDIT), encrypted);
    EXPECT_EQ(app.title(), "Morvane");
    EXPECT_TRUE(readFile(input) == original) << "encrypting changed the input";
    const std::string sealed = readFile(encrypted);
    EXPECT_GT(sealed.size(), original.size());
    EXPECT_EQ(sealed.find(original.substr(0, 64)), std::string::npos);

    ASSERT_NO_FATAL_FAILURE(runAcceptingSuggestion(app, ID_DECRYPT_BUTTON, "已解密_" + name, box));
    const std::string decrypted = folder_.file("已解密_" + name);
    EXPECT_EQ(box.title, "成功");
    EXPECT_EQ(box.text, "创建解密文件“" + decrypted + "”成功！");
    EXPECT_EQ(app.text(ID_PATH_EDIT), decrypted);
    EXPECT_EQ(app.title(), "Morvane");
    EXPECT_TRUE(readFile(decrypted) == original) << "the decrypted bytes differ from the input";
    EXPECT_TRUE(readFile(encrypted) == sealed) << "decrypting changed its input";
}

// Decrypted into another folder through the save dialog, nothing of the data
// is written beside the container: not while the dialog is open, after the
// whole file was checked, nor afterwards.
TEST_F(EncryptDecryptTest, DecryptingIntoAnotherFolderWritesNothingBesideTheContainer) {
    const std::string name = "报告.txt";
    const std::string original = sampleContent();
    writeFile(folder_.file(name), original);
    MorvaneApp app({folder_.file(name)});
    ASSERT_TRUE(app.isUp());
    std::string encrypted;
    ASSERT_NO_FATAL_FAILURE(encryptBeside(app, folder_, name, "口令", encrypted));
    const std::vector<std::string> files = folder_.names();
    const TempFolder elsewhere;
    const std::string output = elsewhere.file("已解密_" + name);

    app.click(ID_DECRYPT_BUTTON);
    const std::optional<FileDialog> dialog = FileDialog::waitFor(app.processId());
    ASSERT_TRUE(dialog) << "no save dialog appeared";
    EXPECT_EQ(app.title(), "正在校验数据");
    EXPECT_EQ(folder_.names(), files);
    EXPECT_EQ(elsewhere.names(), std::vector<std::string>{});
    ASSERT_TRUE(dialog->setFileName(output));
    ASSERT_TRUE(dialog->confirm());
    const std::optional<MessageBoxSeen> box = waitForMessageBox(app.processId());
    ASSERT_TRUE(box) << "no message box after the save dialog";
    EXPECT_EQ(box->text, "创建解密文件“" + output + "”成功！");
    ASSERT_TRUE(pressOk(*box));

    EXPECT_EQ(folder_.names(), files);
    EXPECT_EQ(elsewhere.names(), std::vector<std::string>{"已解密_" + name});
    EXPECT_TRUE(readFile(output) == original);
}

}  // namespace
