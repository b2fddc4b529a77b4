#include "operations/encrypt_operation.h"

#include <gtest/gtest.h>

#include "another_program.h"
#include "operations/operation_runs.h"
#include "temp_folder.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#endif

namespace {

class EncryptOperationTest : public ::testing::Test {
  protected:
    TempFolder folder;
    ScriptedFormPort port;

    void SetUp() override { port.password = port.confirm = "secret"; }
    void run() { EncryptOperation(port, cheapestSettings()).run(); }
};

TEST_F(EncryptOperationTest, WritesTheFileAndNamesIt) {
    const std::string input = folder.file("b.txt");
    const std::string output = folder.file("已加密_b.txt");
    writeFile(input, "plain text");
    port.path = input;
    port.saveDialog = confirmWith(output);
    run();

    ASSERT_EQ(port.presets.size(), 1u);
    EXPECT_EQ(port.presets[0].extension, ".txt");
    EXPECT_EQ(port.presets[0].folder, folder.file(""));
    EXPECT_EQ(port.presets[0].name, "已加密_b.txt");
    EXPECT_EQ(port.events, (std::vector<std::string>{
                               "dialog 已加密_b.txt",
                               "title 正在加密",
                               "title Morvane",
                               "path " + output,
                               successBox("加密", output),
                           }));
    EXPECT_EQ(readFile(input), "plain text");
    EXPECT_NE(readFile(output).find("MORVANE"), std::string::npos);
    EXPECT_EQ(readFile(output).find("plain text"), std::string::npos);

    const std::string back = folder.file("back.txt");
    EXPECT_EQ(decryptFile(output, back, "secret").boxes().back(), successBox("解密", back));
    EXPECT_EQ(readFile(back), "plain text");
}

TEST_F(EncryptOperationTest, ChecksStopBeforeTheDialog) {
    const std::string existing = folder.file("a.txt");
    writeFile(existing, "x");
    // A folder, dropped or typed, is no file: no file of its name exists.
    const std::string aFolder = folder.file("a folder");
    std::filesystem::create_directory(fsPath(aFolder));
    std::vector<std::string> names = {"a folder", "a.txt"};
    struct Case {
        std::string path, password, confirm, message;
    };
    std::vector<Case> cases = {
        {existing, "", "", "请输入密码！"},
        {existing, "", "x", "请输入密码！"},
        {existing, "secret", "secret ", "对不起，两次密码不一致！"},
        {existing, "Secret", "secret", "对不起，两次密码不一致！"},
        {folder.file("missing.txt"), "secret", "secret", "指定文件不存在！"},
        {"可直接拖拽文件到这里", "secret", "secret", "指定文件不存在！"},
        {aFolder, "secret", "secret", "指定文件不存在！"},
        {aFolder + "/", "secret", "secret", "指定文件不存在！"},
        // Only the first failing check speaks.
        {aFolder, "secret", "other", "对不起，两次密码不一致！"},
    };
#ifndef _WIN32
    std::filesystem::create_directory_symlink("a folder", fsPath(folder.file("a link")));
    cases.push_back({folder.file("a link"), "secret", "secret", "指定文件不存在！"});
    names.insert(names.begin() + 1, "a link");
#endif
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path + " / " + c.password + " / " + c.confirm);
        ScriptedFormPort check;
        check.path = c.path;
        check.password = c.password;
        check.confirm = c.confirm;
        EncryptOperation(check, cheapestSettings()).run();
        EXPECT_EQ(check.events, std::vector<std::string>{errorBox(c.message)});
    }
    EXPECT_EQ(folder.names(), names);
    EXPECT_TRUE(std::filesystem::is_empty(fsPath(aFolder)));
}

TEST_F(EncryptOperationTest, CancelledDialogChangesNothing) {
    port.path = folder.file("a.txt");
    writeFile(port.path, "x");
    run();
    EXPECT_EQ(port.events, std::vector<std::string>{"dialog 已加密_a.txt"});
    EXPECT_EQ(folder.names(), std::vector<std::string>{"a.txt"});
}

TEST_F(EncryptOperationTest, OutputThatCannotBeCreatedIsReported) {
    port.path = folder.file("a.txt");
    writeFile(port.path, "x");
    port.saveDialog = confirmWith(folder.file("no such folder/a.bin"));
    run();
    EXPECT_EQ(port.events,
              (std::vector<std::string>{"dialog 已加密_a.txt", errorBox("创建加密文件失败！")}));
}

// Sets the title as the window does, and puts a folder where the output
// goes once the work has begun: after the dialog has closed.
class FolderAppearingPort : public ScriptedFormPort {
  public:
    std::string appearing;
    void setTitle(const std::string& text) override {
        if (text == "正在加密") std::filesystem::create_directory(fsPath(appearing));
        ScriptedFormPort::setTitle(text);
    }
};

TEST_F(EncryptOperationTest, AFolderInTheOutputsPlaceIsReportedAndLeavesNoFile) {
    const struct {
        const char* what;
        bool thereAtTheDialog;
        std::vector<std::string> events;
    } cases[] = {
        // Refused before the key is derived.
        {"there when the dialog closes",
         true,
         {"dialog 已加密_a.txt", errorBox("创建加密文件失败！")}},
        // Everything is written, but the final rename fails.
        {"appearing while it works",
         false,
         {"dialog 已加密_a.txt", "title 正在加密", "title Morvane",
          errorBox("创建加密文件失败！")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder here;
        FolderAppearingPort appearing;
        appearing.password = appearing.confirm = "secret";
        appearing.path = here.file("a.txt");
        writeFile(appearing.path, "x");
        const std::string taken = here.file("taken");
        if (c.thereAtTheDialog) {
            std::filesystem::create_directory(fsPath(taken));
        } else {
            appearing.appearing = taken;
        }
        appearing.saveDialog = confirmWith(taken);
        EncryptOperation(appearing, cheapestSettings()).run();
        EXPECT_EQ(appearing.events, c.events);
        EXPECT_EQ(here.names(), (std::vector<std::string>{"a.txt", "taken"}));
        EXPECT_TRUE(std::filesystem::is_empty(fsPath(taken)));
    }
}

#ifndef _WIN32

// The window's road: an input that exists but is no file is found out when
// it is opened, before the dialog, at once, and nothing is written.
TEST_F(EncryptOperationTest, AnInputThatIsNoFileFailsWithoutWaitingOnIt) {
    // No writer ever opens it: opening it to read would wait for ever.
    const std::vector<std::string> inputs = {folder.file("a pipe"), "/dev/zero"};
    ASSERT_EQ(mkfifo(inputs[0].c_str(), 0600), 0);
    for (const std::string& input : inputs) {
        SCOPED_TRACE(input);
        ScriptedFormPort check;
        check.password = check.confirm = "secret";
        check.path = input;
        check.saveDialog = confirmWith(folder.file("out.bin"));
        EncryptOperation(check, cheapestSettings()).run();
        EXPECT_EQ(check.events, std::vector<std::string>{errorBox("读取指定文件失败！")});
    }
    EXPECT_EQ(folder.names(), std::vector<std::string>{"a pipe"});
}

#endif

// Holds a file so that it exists but cannot be read: on Windows opened
// without sharing, as a spreadsheet's program holds the file it shows.
class UnreadableFile {
  public:
    explicit UnreadableFile(const std::string& path) {
#ifdef _WIN32
        writeFile(path, "x");
        handle_ = CreateFileW(fsPath(path).wstring().c_str(), GENERIC_READ, 0, nullptr,
                              OPEN_EXISTING, 0, nullptr);
#else
        // Sockets exist in the folder but refuse open(), even for root.
        fd_ = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        path.copy(address.sun_path, sizeof address.sun_path - 1);
        bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
#endif
    }
    ~UnreadableFile() {
#ifdef _WIN32
        CloseHandle(handle_);
#else
        close(fd_);
#endif
    }

  private:
#ifdef _WIN32
    HANDLE handle_;
#else
    int fd_;
#endif
};

// Found out before the user is asked where to put what could never be
// written, and after the checks of what was typed, which speak first.
TEST_F(EncryptOperationTest, UnreadableInputIsReportedBeforeTheDialogNotEncryptedAsEmpty) {
    const std::string input = folder.file("locked.txt");
    const UnreadableFile locked(input);
    const struct {
        const char *password, *confirm, *message;
    } cases[] = {
        {"", "", "请输入密码！"},
        {"secret", "other", "对不起，两次密码不一致！"},
        {"secret", "secret", "读取指定文件失败！"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        ScriptedFormPort check;
        check.path = input;
        check.password = c.password;
        check.confirm = c.confirm;
        check.saveDialog = confirmWith(folder.file("out.bin"));
        EncryptOperation(check, cheapestSettings()).run();
        EXPECT_EQ(check.events, std::vector<std::string>{errorBox(c.message)});
    }
    EXPECT_FALSE(std::filesystem::exists(fsPath(folder.file("out.bin"))));
}

// Plays another program that writes into the input once the encryption
// has read part of it.
class WrittenWhileReadPort : public ScriptedFormPort {
  public:
    explicit WrittenWhileReadPort(const TempFolder& folder) : folder_(folder) {}
    std::string input;
    std::uint64_t at = 0;
    // What the folder held while the message was open.
    std::vector<std::string> namesWhileShown;
    void showProgress(const Progress& report) override {
        if (report.state == Progress::State::Partial && report.done > 0 && !written_) {
            writeInPlace(input, at, "changed");
            written_ = true;
        }
        ScriptedFormPort::showProgress(report);
    }
    void showMessageBox(const std::string& text, MessageKind kind,
                        const std::string& title) override {
        namesWhileShown = folder_.names();
        ScriptedFormPort::showMessageBox(text, kind, title);
    }

  private:
    const TempFolder& folder_;
    bool written_ = false;
};

// Sealed, the mix of what was read before and after the write would pass
// every check when it is decrypted: it is refused, and the target that the
// user agreed to replace is as it was. The temporary file is gone before
// the message is shown, which may stay open for long.
TEST_F(EncryptOperationTest, AnInputWrittenWhileItIsReadIsRefusedAndChangesNothing) {
    const std::string content(3 << 20, 'o');
    WrittenWhileReadPort written(folder);
    written.password = written.confirm = "secret";
    written.path = written.input = folder.file("database.db");
    written.at = content.size() - 7;
    writeFile(written.input, content);
    const std::string output = folder.file("已加密_database.db");
    writeFile(output, "old content");
    written.saveDialog = confirmWith(output);
    EncryptOperation(written, cheapestSettings()).run();

    EXPECT_EQ(written.events,
              (std::vector<std::string>{"dialog 已加密_database.db", "title 正在加密",
                                        "title Morvane", errorBox("读取指定文件失败！")}));
    EXPECT_TRUE(readFile(output) == "old content");
    EXPECT_EQ(written.namesWhileShown,
              (std::vector<std::string>{"database.db", "已加密_database.db"}));
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"database.db", "已加密_database.db"}));
}

// Plays another program that may write in the output's folder: while the
// output is written, it tries to rename the temporary file away and to put
// a file of its own under its name.
class SwappingPort : public ScriptedFormPort {
  public:
    explicit SwappingPort(const TempFolder& folder) : folder_(folder) {}
    std::string temporary;
    bool swapped = false;
    void showProgress(const Progress& report) override {
        if (report.state == Progress::State::Partial && temporary.empty()) swap();
        ScriptedFormPort::showProgress(report);
    }

  private:
    void swap() {
        for (const std::string& name : folder_.names()) {
            if (name.starts_with(".morvane-")) temporary = folder_.file(name);
        }
        std::error_code error;
        std::filesystem::rename(fsPath(temporary), fsPath(folder_.file("moved away")), error);
        if (error) return;
        writeFile(temporary, "another program's");
        swapped = true;
    }
    const TempFolder& folder_;
};

// What the user gets is the file written, or nothing: on POSIX, where the
// swap can be done, the commit refuses the file under the temporary name
// and leaves it and the target as they were; on Windows the swap cannot be
// done at all.
TEST_F(EncryptOperationTest, AFileSwappedForTheOutputWhileItIsWrittenIsNeverTheOutput) {
    SwappingPort swapping(folder);
    swapping.password = swapping.confirm = "secret";
    swapping.path = folder.file("a.txt");
    writeFile(swapping.path, std::string(3 << 20, 'a'));
    const std::string output = folder.file("已加密_a.txt");
    writeFile(output, "old content");
    swapping.saveDialog = confirmWith(output);
    EncryptOperation(swapping, cheapestSettings()).run();

    ASSERT_FALSE(swapping.temporary.empty());
#ifdef _WIN32
    EXPECT_FALSE(swapping.swapped);
    EXPECT_EQ(swapping.boxes(), std::vector<std::string>{successBox("加密", output)});
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"a.txt", "已加密_a.txt"}));
#else
    EXPECT_TRUE(swapping.swapped);
    EXPECT_EQ(swapping.boxes(), std::vector<std::string>{errorBox("创建加密文件失败！")});
    EXPECT_EQ(readFile(swapping.temporary), "another program's");
    EXPECT_TRUE(readFile(output) == "old content");
#endif
}

TEST_F(EncryptOperationTest, EncryptingOntoTheInputItselfLosesNothing) {
    const std::string input = folder.file("已加密_b.txt");
    writeFile(input, "keep me");
    port.path = input;
    port.saveDialog = [](const SaveDialogPreset& preset) -> std::optional<std::string> {
        return suggestedPath(preset);
    };
    run();
    ASSERT_EQ(port.presets.at(0).name, "已加密_b.txt");
    EXPECT_EQ(port.boxes().back(), successBox("加密", port.path));
    EXPECT_EQ(folder.names(), std::vector<std::string>{"已加密_b.txt"});

    const std::string back = folder.file("back.txt");
    decryptFile(input, back, "secret");
    EXPECT_EQ(readFile(back), "keep me");
}

TEST_F(EncryptOperationTest, PasswordIsReadAfterTheDialog) {
    port.path = folder.file("a.txt");
    writeFile(port.path, "data");
    const std::string output = folder.file("a.bin");
    port.saveDialog = [&](const SaveDialogPreset&) -> std::optional<std::string> {
        port.password = "changed";
        return output;
    };
    run();
    EXPECT_EQ(decryptFile(output, folder.file("x"), "secret").boxes(),
              std::vector<std::string>{errorBox("不正确的密码！")});
    EXPECT_EQ(decryptFile(output, folder.file("y"), "changed").boxes().back(),
              successBox("解密", folder.file("y")));
}

TEST_F(EncryptOperationTest, RoundTripsAwkwardContent) {
    std::string allBytes;
    for (int b = 0; b < 256; ++b) allBytes.push_back(static_cast<char>(b));
    std::string large(3 * 1048576 + 77, '\0');
    for (std::size_t i = 0; i < large.size(); ++i) large[i] = static_cast<char>(i * 7 % 253);
    const struct {
        std::string name, content, password;
    } cases[] = {
        {"empty", "", "p"},
        {"文件 名.txt", "中文内容", "密码 with spaces"},
        {"all bytes.bin", allBytes, std::string("\x01\xff", 2)},
        {"exactly one segment less the records", std::string(1048576 - 80, 'a'), "p"},
        {"several segments.bin", large, "p"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string input = folder.file(c.name);
        const std::string encrypted = folder.file(c.name + ".enc");
        const std::string back = folder.file(c.name + ".back");
        writeFile(input, c.content);
        EXPECT_EQ(encryptFile(input, encrypted, c.password).boxes().back(),
                  successBox("加密", encrypted));
        EXPECT_EQ(decryptFile(encrypted, back, c.password).boxes().back(),
                  successBox("解密", back));
        EXPECT_EQ(readFile(back), c.content);
    }
}

}  // namespace
