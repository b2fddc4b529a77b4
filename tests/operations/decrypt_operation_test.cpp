#include "operations/decrypt_operation.h"

#include <gtest/gtest.h>

#include "operations/operation_runs.h"
#include "plain_stream.h"
#include "platform/text_bytes.h"
#include "temp_folder.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace {

class DecryptOperationTest : public ::testing::Test {
  protected:
    TempFolder folder;
    const std::string encrypted = folder.file("已加密_a.txt");
    const std::string output = folder.file("已解密_a.txt");

    // Writes the records as given, so that each check can be made to fail.
    void writeContainer(std::int32_t magic, const std::string& passwordDigest,
                        const std::string& dataDigestText, const std::string& data) {
        const Bytes stream = PlainStream()
                                 .int32(magic)
                                 .text(passwordDigest)
                                 .text(dataDigestText)
                                 .block(textBytes(data))
                                 .bytes();
        ASSERT_TRUE(writePlainStream(encrypted, "secret", stream));
    }
    void encryptSample(const std::string& content) {
        const std::string input = folder.file("a.txt");
        writeFile(input, content);
        ASSERT_EQ(encryptFile(input, encrypted, "secret").boxes().back(),
                  successBox("加密", encrypted));
        std::filesystem::remove(fsPath(input));
    }
    // The folder holds the encrypted file alone: nothing was written.
    void expectNoOutput() { EXPECT_EQ(folder.names(), std::vector<std::string>{"已加密_a.txt"}); }
};

TEST_F(DecryptOperationTest, WritesTheBytesBackAndNamesThem) {
    const std::string content("exact bytes\r\n\0tail", 18);
    encryptSample(content);
    ScriptedFormPort port = decryptFile(encrypted, output, "secret");
    ASSERT_EQ(port.presets.size(), 1u);
    EXPECT_EQ(port.presets[0].extension, ".txt");
    EXPECT_EQ(port.presets[0].folder, folder.file(""));
    EXPECT_EQ(port.events, (std::vector<std::string>{
                               "title 正在校验数据",
                               "dialog 已解密_a.txt",
                               "title 正在解密",
                               "title Morvane",
                               "path " + output,
                               successBox("解密", output),
                           }));
    EXPECT_EQ(readFile(output), content);
}

TEST_F(DecryptOperationTest, EachCheckHasItsMessage) {
    const std::string data = "payload";
    const std::string passwordDigest = dataDigest(textBytes(std::string("secret")));
    const std::string goodDigest = dataDigest(textBytes(data));
    const std::string checking = "title 正在校验数据";
    const struct {
        const char* what;
        std::int32_t magic;
        std::string passwordDigest, dataDigest;
        std::vector<std::string> events;
    } cases[] = {
        {"wrong kind tag",
         20071218,
         passwordDigest,
         goodDigest,
         {errorBox("指定文件不是加密文件！")}},
        {"password digest differs",
         FILE_MAGIC,
         std::string(32, '0'),
         goodDigest,
         {errorBox("不正确的密码！")}},
        {"data digest differs",
         FILE_MAGIC,
         passwordDigest,
         std::string(32, 'f'),
         {checking, errorBox("文件已经被非法篡改！"), "title Morvane"}},
        {"digest in upper case",
         FILE_MAGIC,
         passwordDigest,
         [&] {
             std::string upper = goodDigest;
             for (char& c : upper) c = static_cast<char>(std::toupper(c));
             return upper;
         }(),
         {checking, errorBox("文件已经被非法篡改！"), "title Morvane"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeContainer(c.magic, c.passwordDigest, c.dataDigest, data);
        EXPECT_EQ(decryptFile(encrypted, output, "secret").events, c.events);
        expectNoOutput();
    }
}

TEST_F(DecryptOperationTest, ContainerFaultsHaveTheirMessages) {
    const struct {
        const char* what;
        std::string fileContent;  // empty: no file at all
        std::string message;
    } cases[] = {
        {"missing file", "", "打开指定加密文件失败！"},
        {"plain text file", "just some text that is not encrypted at all, long enough\n",
         "指定文件不是加密文件！"},
        {"short file", "MORV", "指定文件不是加密文件！"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(fsPath(encrypted));
        if (!c.fileContent.empty()) writeFile(encrypted, c.fileContent);
        ScriptedFormPort port = decryptFile(encrypted, output, "secret");
        EXPECT_EQ(port.events, std::vector<std::string>{errorBox(c.message)});
        EXPECT_FALSE(std::filesystem::exists(fsPath(output)));
    }
}

// Found out at once, without waiting on a pipe that nobody writes.
TEST_F(DecryptOperationTest, AContainerThatIsNoFileCannotBeOpened) {
    std::filesystem::create_directory(fsPath(encrypted));
#ifndef _WIN32
    const std::string pipe = folder.file("a pipe");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
#endif
    for (const std::string& container : {
             encrypted,
#ifndef _WIN32
             pipe,
             std::string("/dev/zero"),
#endif
         }) {
        SCOPED_TRACE(container);
        EXPECT_EQ(decryptFile(container, output, "secret").events,
                  std::vector<std::string>{errorBox("打开指定加密文件失败！")});
    }
    EXPECT_FALSE(std::filesystem::exists(fsPath(output)));
}

TEST_F(DecryptOperationTest, WrongPasswordNeverWrites) {
    encryptSample("secret data");
    for (const std::string password : {"Secret", "secret ", "s", "secretsecret"}) {
        SCOPED_TRACE(password);
        EXPECT_EQ(decryptFile(encrypted, output, password).events,
                  std::vector<std::string>{errorBox("不正确的密码！")});
        expectNoOutput();
    }
}

TEST_F(DecryptOperationTest, EmptyPasswordIsRefusedFirst) {
    ScriptedFormPort port;
    port.path = folder.file("missing");
    DecryptOperation(port, cheapestSettings()).run();
    EXPECT_EQ(port.events, std::vector<std::string>{errorBox("请输入密码！")});
}

TEST_F(DecryptOperationTest, AlteredTruncatedOrExtendedFilesAreTampered) {
    std::string content(2 * 1048576 + 1000, '\0');
    for (std::size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i % 251);
    encryptSample(content);
    const std::string original = readFile(encrypted);
    const std::size_t header = 88;
    const std::size_t segment = 1048576 + 16;
    const auto flipped = [&](std::size_t at) {
        std::string altered = original;
        altered[at] = static_cast<char>(altered[at] ^ 0x01);
        return altered;
    };
    const struct {
        const char* what;
        std::string content;
    } cases[] = {
        {"first segment altered", flipped(header + 5)},
        {"data in the middle altered", flipped(header + segment + 100)},
        {"last tag altered", flipped(original.size() - 1)},
        {"cut inside the last segment", original.substr(0, original.size() - 10)},
        {"cut at a segment boundary", original.substr(0, header + 2 * segment)},
        {"one byte appended", original + "x"},
        {"a segment appended", original + original.substr(header, segment)},
        {"segments swapped",
         original.substr(0, header) + original.substr(header + segment, segment) +
             original.substr(header, segment) + original.substr(header + 2 * segment)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(encrypted, c.content);
        const std::vector<std::string> events = decryptFile(encrypted, output, "secret").events;
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(events.end()[-2], errorBox("文件已经被非法篡改！"));
        EXPECT_EQ(events.back(), "title Morvane");
        expectNoOutput();
        // Decrypted as it is checked, the output is never put in place.
        const ScriptedFormPort once = decryptFileKnownBefore(encrypted, output, "secret");
        EXPECT_EQ(once.boxes(), std::vector<std::string>{errorBox("文件已经被非法篡改！")});
        EXPECT_EQ(once.eventsOf("title").back(), "title Morvane");
        expectNoOutput();
    }
}

// Decrypted bytes go only where the user chose, once they chose: while the
// save dialog is open the container's folder holds the container alone, and
// afterwards it holds the output only if the user put it there.
TEST_F(DecryptOperationTest, WritesNothingBeforeTheChoiceNorOutsideTheChosenFolder) {
    std::string content(3 * 1048576 + 5, '\0');
    for (std::size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i % 253);
    encryptSample(content);
    TempFolder elsewhere;
    const struct {
        const char* what;
        std::optional<std::string> output;
        std::vector<std::string> here, there;  // in each folder afterwards
    } cases[] = {
        {"into another folder", elsewhere.file("b.txt"), {"已加密_a.txt"}, {"b.txt"}},
        {"into the container's folder", output, {"已加密_a.txt", "已解密_a.txt"}, {}},
        {"cancelled", std::nullopt, {"已加密_a.txt"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedFormPort port;
        port.path = encrypted;
        port.password = "secret";
        std::vector<std::string> hereDuringDialog, thereDuringDialog;
        port.saveDialog = [&](const SaveDialogPreset&) {
            hereDuringDialog = folder.names();
            thereDuringDialog = elsewhere.names();
            return c.output;
        };
        DecryptOperation(port, cheapestSettings()).run();
        EXPECT_EQ(hereDuringDialog, std::vector<std::string>{"已加密_a.txt"});
        EXPECT_EQ(thereDuringDialog, std::vector<std::string>{});
        EXPECT_EQ(folder.names(), c.here);
        EXPECT_EQ(elsewhere.names(), c.there);
        if (c.output) {
            EXPECT_TRUE(readFile(*c.output) == content);
            std::filesystem::remove(fsPath(*c.output));
        }
    }
}

TEST_F(DecryptOperationTest, CancelledDialogWritesNothingAndRestoresTheTitle) {
    encryptSample("x");
    ScriptedFormPort port;
    port.path = encrypted;
    port.password = "secret";
    DecryptOperation(port, cheapestSettings()).run();
    EXPECT_EQ(port.events, (std::vector<std::string>{"title 正在校验数据", "dialog 已解密_a.txt",
                                                     "title Morvane"}));
    expectNoOutput();
}

TEST_F(DecryptOperationTest, FailedWriteIsReported) {
    encryptSample("x");
    std::filesystem::create_directory(fsPath(output));
    ScriptedFormPort port = decryptFile(encrypted, output, "secret");
    EXPECT_EQ(port.boxes(), std::vector<std::string>{errorBox("创建解密文件失败！")});
    EXPECT_EQ(port.events.back(), errorBox("创建解密文件失败！"));
    EXPECT_EQ(port.events.end()[-2], "title Morvane");
    EXPECT_TRUE(std::filesystem::is_empty(fsPath(output)));
}

TEST_F(DecryptOperationTest, DecryptingOntoTheInputReplacesIt) {
    encryptSample("original");
    decryptFile(encrypted, encrypted, "secret");
    EXPECT_EQ(readFile(encrypted), "original");
    EXPECT_EQ(folder.names(), std::vector<std::string>{"已加密_a.txt"});
}

}  // namespace
