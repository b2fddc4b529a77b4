// morvane-cli.exe takes the names it is given as they are, and reads and
// writes only files on a disk: the names that Windows keeps for devices,
// in any folder and with any extension, the device namespaces, and names
// that are not valid UTF-16 are refused, and nothing is read, written or
// replaced: as inputs with the messages of a file that is not there, as
// outputs before the password as devices' names (or, not being text, with
// the message of a file that cannot be made); a password file is a file or
// a named pipe, never a device.
#include <gtest/gtest.h>
#include <windows.h>

#include <thread>

#include "cli/cli_run.h"
#include "cli/cli_texts.h"
#include "cli/folder_state.h"
#include "current_folder.h"
#include "platform/unique_handle_win32.h"
#include "platform/wide_text_win32.h"

namespace {

class WindowsNames : public ::testing::Test {
  protected:
    void SetUp() override {
        writeFile(input, "the plan");
        writeFile(passwordFile, PASSWORD + "\n");
        const CliRun sealed =
            runMorvaneCli({"encrypt", input, "-o", container, "--password-file", passwordFile});
        ASSERT_EQ(sealed.status, 0) << sealed.err;
    }

    // With a console of its own, as from a command prompt: CON and CONIN$
    // would open it.
    CliRun run(std::vector<std::string> arguments) {
        arguments.insert(arguments.end(), {"--password-file", passwordFile});
        return CliProcess(arguments, "").finish();
    }

    TempFolder folder;
    // The bare names below are in the test's folder, never in the folder
    // the tests were started from.
    const InCurrentFolder current{folder};
    const std::string input = folder.file("plan.txt");
    const std::string container = folder.file("plan.enc");
    const std::string passwordFile = folder.file("password.txt");
};

// Refused as a file that cannot be read or written, with the window's
// message after the name as given, and the system's reason after that
// where a call said one.
void expectRefused(const CliRun& refused, const std::string& name, const std::string& message) {
    EXPECT_EQ(refused.status, 5);
    EXPECT_EQ(refused.out, "");
    const std::string line = "morvane-cli: “" + name + "”: " + message;
    EXPECT_TRUE(refused.err.starts_with(line) && refused.err.ends_with("\n") &&
                (refused.err.size() == line.size() + 1 || refused.err[line.size()] == ' '))
        << refused.err;
}

// Inside the folder and on their own, as a user may type them.
std::vector<std::string> keptNames(const TempFolder& folder) {
    return {"NUL",
            "nul.txt",
            "CON",
            "CONIN$",
            "COM1",
            "LPT1.enc",
            "AUX",
            "PRN.txt",
            folder.file("NUL"),
            folder.file("con.txt"),
            folder.file("Com3.enc")};
}
// Paths into the device namespaces, whose folders are none.
const std::vector<std::string> NAMESPACE_PATHS = {
    R"(\\.\NUL)", R"(\\.\pipe\morvane-test-no-such-pipe)", R"(\\?\GLOBALROOT\Device\Null)"};

TEST_F(WindowsNames, ADeviceIsNoInput) {
    const FolderState before = folderState(folder);
    std::vector<std::string> devices = keptNames(folder);
    devices.insert(devices.end(), NAMESPACE_PATHS.begin(), NAMESPACE_PATHS.end());
    for (const std::string& device : devices) {
        for (const auto& [command, message] :
             {std::pair{"encrypt", "no such file"},
              std::pair{"decrypt", "cannot open the encrypted file"}}) {
            SCOPED_TRACE(std::string(command) + " " + device);
            const CliRun refused = run({command, device, "-o", folder.file("out")});
            expectRefused(refused, device, message);
            EXPECT_EQ(folderState(folder), before);
        }
    }
}

std::string deviceName(const std::string& output) {
    return "morvane-cli: “" + output +
           "” is a device name: Windows keeps it for a device in every folder, and no file has "
           "it\n";
}

// Not an existing file that --force would replace: refused before the
// password is asked for, as a device's name.
TEST_F(WindowsNames, ADeviceIsNoOutputWithOrWithoutForce) {
    const FolderState before = folderState(folder);
    for (const std::string& device : NAMESPACE_PATHS) {
        for (const std::string command : {"encrypt", "decrypt"}) {
            SCOPED_TRACE(command + " " + device);
            const CliRun refused =
                run({command, command == "encrypt" ? input : container, "-o", device, "--force"});
            EXPECT_EQ(refused.status, 2);
            EXPECT_EQ(refused.out, "");
            EXPECT_NE(refused.err.find("“" + device + "”"), std::string::npos) << refused.err;
            EXPECT_EQ(folderState(folder), before);
        }
    }
    for (const std::string& device : keptNames(folder)) {
        for (const bool force : {false, true}) {
            for (const auto& [command, file] :
                 {std::pair{"encrypt", input}, std::pair{"decrypt", container}}) {
                SCOPED_TRACE(std::string(command) + (force ? " --force " : " ") + device);
                std::vector<std::string> arguments = {command, file, "-o", device};
                if (force) arguments.push_back("--force");
                const CliRun refused = run(arguments);
                EXPECT_EQ(refused.status, 2);
                EXPECT_EQ(refused.out, "");
                EXPECT_EQ(refused.err, deviceName(device));
                EXPECT_EQ(folderState(folder), before);
            }
        }
    }
}

// The names that outputs are given, beside their inputs, in a folder, or
// back from their containers: each device's name among them is refused as
// one before the password, the whole run with it; two of them are not
// taken for one file.
TEST_F(WindowsNames, ADeviceNameGivenToAnOutputRefusesTheRun) {
    for (const char* name : {"已加密_aux", "已加密_CON", "已加密_nul.txt"}) {
        std::filesystem::copy_file(fsPath(container), fsPath(folder.file(name)));
    }
    std::filesystem::create_directory(fsPath(folder.file("o")));
    const FolderState before = treeState(folder);
    const struct {
        const char* what;
        std::vector<std::string> arguments;
        std::string err;
    } runs[] = {
        {"given back beside its container",
         {"decrypt", folder.file("已加密_aux"), "--restore-names"},
         deviceName(folder.file("aux"))},
        {"given back in a folder, beside a sound one",
         {"decrypt", container, folder.file("已加密_aux"), "--restore-names", "-o",
          folder.file("o")},
         deviceName(folder.file("o\\aux"))},
        {"-o in a folder",
         {"encrypt", input, "-o", folder.file("o\\COM1")},
         deviceName(folder.file("o\\COM1"))},
        {"two given back at once",
         {"decrypt", folder.file("已加密_CON"), folder.file("已加密_nul.txt"), "--restore-names",
          "-o", folder.file("o")},
         deviceName(folder.file("o\\CON")) + deviceName(folder.file("o\\nul.txt"))},
    };
    for (const auto& r : runs) {
        SCOPED_TRACE(r.what);
        const CliRun refused = run(r.arguments);
        EXPECT_EQ(refused.status, 2);
        EXPECT_EQ(refused.out, "");
        EXPECT_EQ(refused.err, r.err);
        EXPECT_EQ(treeState(folder), before);
    }
}

// A name with a lone surrogate, as a program may hand one over, is no file:
// narrowed to U+FFFD it would have named another one, which stays as it is.
TEST_F(WindowsNames, ANameThatIsNotValidUtf16NamesNoFile) {
    // What the program's text calls the name, which the test's runner
    // passes on as the lone surrogate it stands for.
    const std::string lone = folder.file("") + "s\xED\xA0\x80";
    writeFile(folder.file("s\uFFFD.txt"), "another file");
    std::filesystem::copy_file(fsPath(container), fsPath(folder.file("s\uFFFD.enc")));
    writeFile(folder.file("out\uFFFD.enc"), "a third file");
    const FolderState before = folderState(folder);
    const struct {
        std::vector<std::string> arguments;
        const char* message;
    } runs[] = {
        {{"encrypt", lone + ".txt", "-o", folder.file("out")}, "no such file"},
        {{"decrypt", lone + ".enc", "-o", folder.file("out")}, "cannot open the encrypted file"},
        {{"encrypt", input, "-o", folder.file("") + "out\xED\xA0\x80.enc", "--force"},
         "cannot write the encrypted file"},
        {{"decrypt", container, "-o", folder.file("") + "out\xED\xA0\x80.enc", "--force"},
         "cannot write the decrypted file"},
    };
    for (const auto& r : runs) {
        SCOPED_TRACE(r.arguments[0] + " " + r.arguments[1] + " -o " + r.arguments[3]);
        const CliRun refused = run(r.arguments);
        EXPECT_EQ(refused.status, 5);
        EXPECT_EQ(refused.out, "");
        EXPECT_NE(refused.err.find(std::string("”: ") + r.message), std::string::npos)
            << refused.err;
        EXPECT_EQ(folderState(folder), before);
    }
}

// A named pipe's server hands over the password, once; it stays there to be
// read until this goes.
class PasswordPipe {
  public:
    explicit PasswordPipe(const std::string& password)
        : name_(LR"(\\.\pipe\morvane-test-password-)" + std::to_wstring(GetCurrentProcessId())),
          pipe_(CreateNamedPipeW(name_.c_str(), PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE | PIPE_WAIT, 1,
                                 4096, 4096, 0, nullptr)) {
        if (pipe_.get() == INVALID_HANDLE_VALUE) return;
        server_ = std::thread([this, password] {
            if (ConnectNamedPipe(pipe_.get(), nullptr) || GetLastError() == ERROR_PIPE_CONNECTED) {
                DWORD put = 0;
                WriteFile(pipe_.get(), password.data(), static_cast<DWORD>(password.size()), &put,
                          nullptr);
            }
        });
    }
    PasswordPipe(const PasswordPipe&) = delete;
    PasswordPipe& operator=(const PasswordPipe&) = delete;
    ~PasswordPipe() {
        if (!server_.joinable()) return;
        // A client that never came: one that connects and goes lets the
        // server end.
        const UniqueFileHandle last(
            CreateFileW(name_.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
        server_.join();
    }

    std::string path() const { return narrow(name_); }
    bool serving() const { return server_.joinable(); }

  private:
    std::wstring name_;
    UniqueKernelHandle pipe_;
    std::thread server_;
};

TEST_F(WindowsNames, APasswordFileIsAFileOrANamedPipeButNoDevice) {
    {
        PasswordPipe pipe(PASSWORD + "\r\n");
        ASSERT_TRUE(pipe.serving());
        const CliRun opened = CliProcess({"decrypt", container, "-o", folder.file("opened"),
                                          "--password-file", pipe.path()},
                                         "")
                                  .finish();
        EXPECT_EQ(opened.status, 0) << opened.err;
        EXPECT_EQ(readFile(folder.file("opened")), "the plan");
        std::filesystem::remove(fsPath(folder.file("opened")));
    }
    const FolderState before = folderState(folder);
    // Wine's devices of Linux, which no kept name gives away: an empty line
    // without end, and an endless one.
    for (const std::string device :
         {"NUL", "CON", "CONIN$", "nul.txt", R"(\\.\NUL)", R"(Z:\dev\null)", R"(Z:\dev\zero)"}) {
        SCOPED_TRACE(device);
        const CliRun refused =
            CliProcess(
                {"decrypt", container, "-o", folder.file("opened"), "--password-file", device}, "")
                .finish();
        EXPECT_NE(refused.status, 0);
        EXPECT_EQ(refused.out, "");
        EXPECT_NE(refused.err.find("cannot read the password file"), std::string::npos)
            << refused.err;
        EXPECT_EQ(folderState(folder), before);
    }
}

}  // namespace
