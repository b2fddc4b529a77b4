// The password prompt on a real terminal: a pseudo-terminal that the built
// morvane-cli has as its controlling terminal, typed into like a user would.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "cli/terminal_session_posix.h"
#include "temp_folder.h"

namespace {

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
    ASSERT_TRUE(encrypt.waitFor("Password: "));
    EXPECT_FALSE(encrypt.echoes());
    encrypt.type(secret + "\n");
    ASSERT_TRUE(encrypt.waitFor("Confirm: "));
    encrypt.type(secret + "\n");
    EXPECT_EQ(encrypt.finish(), 0) << encrypt.shown();
    EXPECT_NE(encrypt.shown().find("created the encrypted file “" + encrypted + "”"),
              std::string::npos)
        << encrypt.shown();
    EXPECT_EQ(encrypt.shown().find("秘密"), std::string::npos) << encrypt.shown();

    TerminalSession decrypt({"decrypt", encrypted, "-o", folder.file("back.txt")});
    ASSERT_TRUE(decrypt.waitFor("Password: "));
    decrypt.type(secret + "\n");
    EXPECT_EQ(decrypt.finish(), 0) << decrypt.shown();
    EXPECT_EQ(decrypt.shown().find("Confirm: "), std::string::npos) << decrypt.shown();
    EXPECT_EQ(decrypt.shown().find("秘密"), std::string::npos) << decrypt.shown();
    EXPECT_EQ(readFile(folder.file("back.txt")), "the plan");
}

// Standard input that is the terminal is asked as the prompt asks, once,
// and what is typed there is not shown.
TEST_F(Prompt, PasswordStdinOnATerminalShowsNothingTyped) {
    TerminalSession encrypt({"encrypt", input, "--password-stdin"});
    ASSERT_TRUE(encrypt.waitFor("Password: "));
    EXPECT_FALSE(encrypt.echoes());
    encrypt.type(secret + "\n");
    EXPECT_EQ(encrypt.finish(), 0) << encrypt.shown();
    EXPECT_EQ(encrypt.shown().find("Confirm: "), std::string::npos) << encrypt.shown();
    EXPECT_EQ(encrypt.shown().find("秘密"), std::string::npos) << encrypt.shown();
    EXPECT_TRUE(encrypt.echoes());

    TerminalSession decrypt({"decrypt", encrypted, "-o", folder.file("back.txt")});
    ASSERT_TRUE(decrypt.waitFor("Password: "));
    decrypt.type(secret + "\n");
    EXPECT_EQ(decrypt.finish(), 0) << decrypt.shown();
    EXPECT_EQ(readFile(folder.file("back.txt")), "the plan");
}

// Large enough for several reports of progress on the terminal.
TEST_F(Prompt, TheTerminalShowsProgressAndItIsWipedBeforeTheResult) {
    writeFile(input, std::string(std::size_t{40} << 20, 'p'));
    TerminalSession encrypt({"encrypt", input, "--force"});
    ASSERT_TRUE(encrypt.waitFor("Password: "));
    encrypt.type(secret + "\n");
    ASSERT_TRUE(encrypt.waitFor("Confirm: "));
    encrypt.type(secret + "\n");
    EXPECT_EQ(encrypt.finish(), 0) << encrypt.shown();
    const std::string& shown = encrypt.shown();
    const std::size_t line = shown.find("% ");
    ASSERT_NE(line, std::string::npos) << shown;
    EXPECT_NE(shown.find(" of 40.0 MiB", line), std::string::npos) << shown;
    const std::size_t result = shown.find("created the encrypted file “");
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
        const char* pass;
    } runs[] = {
        {"encrypt", "", {}, 1, "encrypting"},
        {"decrypt", "已加密_", {"-o", folder.file("out")}, 0, "decrypting"},
        {"verify", "已加密_", {}, 0, "checking"},
    };
    for (const auto& run : runs) {
        SCOPED_TRACE(run.command);
        std::vector<std::string> arguments = {run.command};
        for (const std::string& name : names) arguments.push_back(folder.file(run.prefix + name));
        arguments.insert(arguments.end(), run.more.begin(), run.more.end());
        TerminalSession session(arguments);
        ASSERT_TRUE(session.waitFor("Password: "));
        session.type(secret + "\n");
        if (run.confirms == 1) {
            ASSERT_TRUE(session.waitFor("Confirm: "));
            session.type(secret + "\n");
        }
        // A run that asks again waits at the prompt: it fails here, without waiting.
        ASSERT_TRUE(session.waitFor(names.back() + "”")) << session.shown();
        EXPECT_EQ(session.finish(), 0) << session.shown();
        const std::string& shown = session.shown();
        EXPECT_EQ(occurrences(shown, "Password: "), 1u) << shown;
        EXPECT_EQ(occurrences(shown, "Confirm: "), run.confirms) << shown;
        for (std::size_t i = 0; i < names.size(); ++i) {
            const std::string label = std::string(run.pass) + " [" + std::to_string(i + 1) +
                                      "/3] " + run.prefix + names[i];
            EXPECT_NE(shown.find("\r" + label + "  "), std::string::npos) << label << shown;
        }
    }
    for (const std::string& name : names) {
        EXPECT_EQ(readFile(folder.file("out/已解密_" + name)), "bytes of " + name);
    }
}

TEST_F(Prompt, DifferentEntriesAreRefused) {
    TerminalSession encrypt({"encrypt", input});
    ASSERT_TRUE(encrypt.waitFor("Password: "));
    encrypt.type(secret + "\n");
    ASSERT_TRUE(encrypt.waitFor("Confirm: "));
    encrypt.type(secret + " \n");
    EXPECT_EQ(encrypt.finish(), 2);
    EXPECT_NE(encrypt.shown().find("morvane-cli: the two passwords differ"), std::string::npos)
        << encrypt.shown();
    EXPECT_EQ(folder.names(), std::vector<std::string>{"plan.txt"});
}

// The prompts are the console's own lines, in the user's language: in
// Chinese, the password boxes' labels.
TEST_F(Prompt, InChineseThePromptsAreTheBoxesLabels) {
    const RunLanguage chinese(RunLanguage::CHINESE);
    TerminalSession encrypt({"encrypt", input});
    ASSERT_TRUE(encrypt.waitFor("密码："));
    encrypt.type(secret + "\n");
    ASSERT_TRUE(encrypt.waitFor("确认："));
    encrypt.type(secret + "\n");
    EXPECT_EQ(encrypt.finish(), 0) << encrypt.shown();
    EXPECT_EQ(encrypt.shown().find("Password"), std::string::npos) << encrypt.shown();
}

TEST_F(Prompt, AnInterruptAtThePromptGivesTheTerminalItsEchoBack) {
    TerminalSession encrypt({"encrypt", input});
    ASSERT_TRUE(encrypt.waitFor("Password: "));
    EXPECT_FALSE(encrypt.echoes());
    encrypt.type("\x03");
    EXPECT_EQ(encrypt.finish(), 128 + SIGINT);
    EXPECT_TRUE(encrypt.echoes());
    EXPECT_EQ(folder.names(), std::vector<std::string>{"plan.txt"});
}

// Every signal that ends a run, sent while the prompt waits, as a script's
// timeout or a supervisor would: the terminal has its echo back, and the
// run ends by that signal.
TEST_F(Prompt, EverySignalThatEndsARunAtThePromptGivesTheTerminalItsEchoBack) {
    for (const int signal :
         {SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF}) {
        SCOPED_TRACE(strsignal(signal));
        TerminalSession encrypt({"encrypt", input});
        ASSERT_TRUE(encrypt.waitFor("Password: "));
        EXPECT_FALSE(encrypt.echoes());
        encrypt.signal(signal);
        EXPECT_EQ(encrypt.finish(), 128 + signal);
        EXPECT_TRUE(encrypt.echoes());
        EXPECT_EQ(folder.names(), std::vector<std::string>{"plan.txt"});
    }
}

}  // namespace
