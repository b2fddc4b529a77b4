// The password prompt on a real terminal: a pseudo-terminal that the built
// morvane-cli has as its controlling terminal, typed into like a user would.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>

#include "platform/gcc_false_positive.h"
#include "temp_folder.h"

namespace {

class TerminalSession {
  public:
    explicit TerminalSession(const std::vector<std::string>& arguments) {
        std::vector<char*> argv{const_cast<char*>(MORVANE_CLI)};
        for (const std::string& argument : arguments) {
            argv.push_back(const_cast<char*>(argument.c_str()));
        }
        argv.push_back(nullptr);
        child_ = forkpty(&terminal_, nullptr, nullptr, nullptr);
        if (child_ == 0) {
            execv(MORVANE_CLI, argv.data());
            _exit(127);
        }
    }
    TerminalSession(const TerminalSession&) = delete;
    TerminalSession& operator=(const TerminalSession&) = delete;
    ~TerminalSession() {
        if (child_ > 0) {
            kill(child_, SIGKILL);
            waitpid(child_, nullptr, 0);
        }
        if (terminal_ >= 0) close(terminal_);
    }

    // Reads what the terminal shows until `text` has shown after what an
    // earlier wait saw; false when it does not within ten seconds.
    bool waitFor(const std::string& text) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        for (;;) {
            const std::size_t found = shown_.find(text, seen_);
            if (found != std::string::npos) {
                seen_ = found + text.size();
                return true;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0 || !readSome(static_cast<int>(left.count()))) return false;
        }
    }
    void type(const std::string& keys) {
        ASSERT_EQ(write(terminal_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
    }
    bool echoes() const {
        termios mode{};
        return tcgetattr(terminal_, &mode) == 0 && (mode.c_lflag & ECHO);
    }

    // Reads what is left to show and waits for the end: the exit status, or
    // 128 + the signal that ended it.
    int finish() {
        while (readSome(10000)) {
        }
        int status = 0;
        if (waitpid(child_, &status, 0) != child_) return -1;
        child_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    const std::string& shown() const { return shown_; }

  private:
    bool readSome(int milliseconds) {
        pollfd polled{terminal_, POLLIN, 0};
        if (poll(&polled, 1, milliseconds) <= 0) return false;
        char buffer[4096];
        // Once the program has closed its side, reading fails with EIO.
        const ssize_t got = read(terminal_, buffer, sizeof buffer);
        if (got <= 0) return false;
        shown_.append(buffer, static_cast<std::size_t>(got));
        return true;
    }

    int terminal_ = -1;
    pid_t child_ = -1;
    std::string shown_;
    std::size_t seen_ = 0;
};

class Prompt : public ::testing::Test {
  protected:
    void SetUp() override { writeFile(input, "the plan"); }

    TempFolder folder;
    const std::string input = folder.file("plan.txt");
    const std::string encrypted = folder.file("已加密_plan.txt");
    const std::string secret = "秘密 pass";
};

TEST_F(Prompt, EncryptAsksTwiceAndDecryptOnceShowingNothingTyped) {
    TerminalSession encrypt({"encrypt", input});
    ASSERT_TRUE(encrypt.waitFor("密码："));
    EXPECT_FALSE(encrypt.echoes());
    encrypt.type(secret + "\n");
    ASSERT_TRUE(encrypt.waitFor("确认："));
    encrypt.type(secret + "\n");
    EXPECT_EQ(encrypt.finish(), 0) << encrypt.shown();
    EXPECT_NE(encrypt.shown().find("创建加密文件“" + encrypted + "”成功！"), std::string::npos)
        << encrypt.shown();
    EXPECT_EQ(encrypt.shown().find("秘密"), std::string::npos) << encrypt.shown();

    TerminalSession decrypt({"decrypt", encrypted, "-o", folder.file("back.txt")});
    ASSERT_TRUE(decrypt.waitFor("密码："));
    decrypt.type(secret + "\n");
    EXPECT_EQ(decrypt.finish(), 0) << decrypt.shown();
    EXPECT_EQ(decrypt.shown().find("确认："), std::string::npos) << decrypt.shown();
    EXPECT_EQ(decrypt.shown().find("秘密"), std::string::npos) << decrypt.shown();
    EXPECT_EQ(readFile(folder.file("back.txt")), "the plan");
}

// Standard input that is the terminal is asked as the prompt asks, once,
// and what is typed there is not shown.
TEST_F(Prompt, PasswordStdinOnATerminalShowsNothingTyped) {
    TerminalSession encrypt({"encrypt", input, "--password-stdin"});
    ASSERT_TRUE(encrypt.waitFor("密码："));
    EXPECT_FALSE(encrypt.echoes());
    encrypt.type(secret + "\n");
    EXPECT_EQ(encrypt.finish(), 0) << encrypt.shown();
    EXPECT_EQ(encrypt.shown().find("确认："), std::string::npos) << encrypt.shown();
    EXPECT_EQ(encrypt.shown().find("秘密"), std::string::npos) << encrypt.shown();
    EXPECT_TRUE(encrypt.echoes());

    TerminalSession decrypt({"decrypt", encrypted, "-o", folder.file("back.txt")});
    ASSERT_TRUE(decrypt.waitFor("密码："));
    decrypt.type(secret + "\n");
    EXPECT_EQ(decrypt.finish(), 0) << decrypt.shown();
    EXPECT_EQ(readFile(folder.file("back.txt")), "the plan");
}

// Large enough for several reports of progress on the terminal.
TEST_F(Prompt, TheTerminalShowsProgressAndItIsWipedBeforeTheResult) {
    writeFile(input, std::string(std::size_t{40} << 20, 'p'));
    TerminalSession encrypt({"encrypt", input, "--force"});
    ASSERT_TRUE(encrypt.waitFor("密码："));
    encrypt.type(secret + "\n");
    ASSERT_TRUE(encrypt.waitFor("确认："));
    encrypt.type(secret + "\n");
    EXPECT_EQ(encrypt.finish(), 0) << encrypt.shown();
    const std::string& shown = encrypt.shown();
    const std::size_t line = shown.find("% ");
    ASSERT_NE(line, std::string::npos) << shown;
    EXPECT_NE(shown.find(" of 40.0 MiB", line), std::string::npos) << shown;
    const std::size_t result = shown.find("创建加密文件“");
    ASSERT_NE(result, std::string::npos) << shown;
    // The last thing before the result is the line wiped with spaces.
    EXPECT_EQ(shown.rfind("\r", result - 1), result - 1) << shown;
    EXPECT_EQ(shown.substr(result - 2, 1), " ") << shown;
}

std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

// One password for a whole set, asked once (twice to encrypt), and a line of
// progress that counts the files and names the one at work.
TEST_F(Prompt, ASetIsAskedOnceAndItsProgressCountsAndNamesItsFiles) {
    const std::vector<std::string> names = {"一.txt", "two.txt", "三.txt"};
    for (const std::string& name : names) writeFile(folder.file(name), "bytes of " + name);
    std::filesystem::create_directory(fsPath(folder.file("out")));
    const struct {
        const char* command;
        std::string prefix;  // of the files it is given
        std::vector<std::string> more;
        std::size_t confirms;
    } runs[] = {
        {"encrypt", "", {}, 1},
        {"decrypt", "已加密_", {"-o", folder.file("out")}, 0},
        {"verify", "已加密_", {}, 0},
    };
    for (const auto& run : runs) {
        SCOPED_TRACE(run.command);
        std::vector<std::string> arguments = {run.command};
        for (const std::string& name : names) arguments.push_back(folder.file(run.prefix + name));
        arguments.insert(arguments.end(), run.more.begin(), run.more.end());
        TerminalSession session(arguments);
        ASSERT_TRUE(session.waitFor("密码："));
        session.type(secret + "\n");
        if (run.confirms == 1) {
            ASSERT_TRUE(session.waitFor("确认："));
            session.type(secret + "\n");
        }
        // A run that asks again waits at the prompt: it fails here, without waiting.
        ASSERT_TRUE(session.waitFor(names.back() + "”成功！")) << session.shown();
        EXPECT_EQ(session.finish(), 0) << session.shown();
        const std::string& shown = session.shown();
        EXPECT_EQ(occurrences(shown, "密码："), 1u) << shown;
        EXPECT_EQ(occurrences(shown, "确认："), run.confirms) << shown;
        for (std::size_t i = 0; i < names.size(); ++i) {
            // A literal before a string: GCC 12's false overlap.
            GCC_FALSE_POSITIVE_BEGIN("-Wrestrict")
            const std::string label = "[" + std::to_string(i + 1) + "/3] " + run.prefix + names[i];
            GCC_FALSE_POSITIVE_END
            EXPECT_NE(shown.find("\r" + label + "  "), std::string::npos) << label << shown;
        }
    }
    for (const std::string& name : names) {
        EXPECT_EQ(readFile(folder.file("out/已解密_" + name)), "bytes of " + name);
    }
}

TEST_F(Prompt, DifferentEntriesAreRefused) {
    TerminalSession encrypt({"encrypt", input});
    ASSERT_TRUE(encrypt.waitFor("密码："));
    encrypt.type(secret + "\n");
    ASSERT_TRUE(encrypt.waitFor("确认："));
    encrypt.type(secret + " \n");
    EXPECT_EQ(encrypt.finish(), 1);
    EXPECT_NE(encrypt.shown().find("对不起，两次密码不一致！"), std::string::npos)
        << encrypt.shown();
    EXPECT_EQ(folder.names(), std::vector<std::string>{"plan.txt"});
}

TEST_F(Prompt, AnInterruptAtThePromptGivesTheTerminalItsEchoBack) {
    TerminalSession encrypt({"encrypt", input});
    ASSERT_TRUE(encrypt.waitFor("密码："));
    EXPECT_FALSE(encrypt.echoes());
    encrypt.type("\x03");
    EXPECT_EQ(encrypt.finish(), 128 + SIGINT);
    EXPECT_TRUE(encrypt.echoes());
    EXPECT_EQ(folder.names(), std::vector<std::string>{"plan.txt"});
}

}  // namespace
