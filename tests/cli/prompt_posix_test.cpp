// The password prompt on a real terminal: a pseudo-terminal that the built
// morvane-cli has as its controlling terminal, typed into like a user would.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <optional>

#include "cli/cli_run.h"
#include "cli/cli_texts.h"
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

// Standard input that is the terminal is asked as the prompt asks: twice
// to encrypt, once to decrypt, and what is typed there is not shown.
TEST_F(Prompt, PasswordStdinOnATerminalIsAskedAsThePromptAsks) {
    TerminalSession encrypt({"encrypt", input, "--password-stdin"});
    ASSERT_TRUE(encrypt.waitFor("Password: "));
    EXPECT_FALSE(encrypt.echoes());
    encrypt.type(secret + "\n");
    ASSERT_TRUE(encrypt.waitFor("Confirm: ")) << encrypt.shown();
    encrypt.type(secret + "\n");
    EXPECT_EQ(encrypt.finish(), 0) << encrypt.shown();
    EXPECT_EQ(encrypt.shown().find("秘密"), std::string::npos) << encrypt.shown();
    EXPECT_TRUE(encrypt.echoes());

    TerminalSession decrypt(
        {"decrypt", encrypted, "-o", folder.file("back.txt"), "--password-stdin"});
    ASSERT_TRUE(decrypt.waitFor("Password: "));
    decrypt.type(secret + "\n");
    EXPECT_EQ(decrypt.finish(), 0) << decrypt.shown();
    EXPECT_EQ(decrypt.shown().find("Confirm: "), std::string::npos) << decrypt.shown();
    EXPECT_EQ(readFile(folder.file("back.txt")), "the plan");
}

// Standard input holds the data, as `tar c dir | morvane-cli encrypt - -o
// OUT` makes it, more than a pipe holds: the password is asked on the
// terminal, which the run has as its own, before the data is read.
TEST_F(Prompt, DataOnStandardInputAndThePasswordTypedOnTheTerminal) {
    const std::string data = someBytes(std::size_t{3} << 20);
    const std::string sealed = folder.file("piped.enc");
    TerminalSession encrypt({"encrypt", "-", "-o", sealed}, 0, {}, data);
    ASSERT_TRUE(encrypt.waitFor("Password: ")) << encrypt.shown();
    EXPECT_FALSE(encrypt.echoes());
    encrypt.type(secret + "\n");
    ASSERT_TRUE(encrypt.waitFor("Confirm: ")) << encrypt.shown();
    encrypt.type(secret + "\n");
    EXPECT_EQ(encrypt.finish(), 0) << encrypt.shown();
    EXPECT_EQ(encrypt.shown().find("秘密"), std::string::npos) << encrypt.shown();
    EXPECT_TRUE(encrypt.echoes());

    const std::string back = folder.file("back");
    const CliRun opened =
        runMorvaneCli({"decrypt", sealed, "-o", back, "--password-stdin"}, secret + "\n");
    EXPECT_EQ(opened.status, 0) << opened.err;
    EXPECT_TRUE(readFile(back) == data);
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

// What is typed at the prompts, in Chinese, where the results are the
// window's messages: an empty password is refused at its first entry, with
// no confirmation asked; two entries that differ are asked for again, up
// to three times; no entry is ever shown.
TEST_F(Prompt, AnEmptyPasswordIsRefusedAtOnceAndEntriesThatDifferAreAskedAgain) {
    const std::string container = folder.file("kept.enc");
    const CliRun sealed =
        runMorvaneCli({"encrypt", input, "-o", container, "--password-stdin"}, secret + "\n");
    ASSERT_EQ(sealed.status, 0) << sealed.err;
    const RunLanguage chinese(RunLanguage::CHINESE);
    const std::string password = "密码：";
    const std::string confirm = "确认：";
    const std::string again = "两次输入的密码不一致，请重新输入。";
    const struct {
        const char* what;
        std::vector<std::string> arguments;
        std::vector<std::pair<std::string, std::string>> entries;  // prompt, what is typed
        int status;
        std::string result;  // the last thing shown
        std::size_t askedAgain;
    } cases[] = {
        {"encrypt, an empty password", {"encrypt", input}, {{password, ""}}, 2, "请输入密码！", 0},
        {"decrypt, an empty password",
         {"decrypt", container, "-o", folder.file("back")},
         {{password, ""}},
         2,
         "请输入密码！",
         0},
        {"entries that differ, then agree",
         {"encrypt", input},
         {{password, secret}, {confirm, secret + " "}, {password, secret}, {confirm, secret}},
         0,
         "”成功！",
         1},
        {"--password-stdin on the terminal, a typo in the first entry",
         {"encrypt", input, "--password-stdin"},
         {{password, "秘蜜 pass"}, {confirm, secret}, {password, secret}, {confirm, secret}},
         0,
         "”成功！",
         1},
        {"an empty password after entries that differ",
         {"encrypt", input},
         {{password, secret}, {confirm, ""}, {password, ""}},
         2,
         "请输入密码！",
         1},
        {"entries that differ three times",
         {"encrypt", input},
         {{password, secret},
          {confirm, "1"},
          {password, secret},
          {confirm, "2"},
          {password, secret},
          {confirm, "3"}},
         2,
         "对不起，两次密码不一致！",
         2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TerminalSession session(c.arguments);
        std::size_t passwords = 0;
        for (const auto& [prompt, typed] : c.entries) {
            ASSERT_TRUE(session.waitFor(prompt)) << session.shown();
            session.type(typed + "\n");
            passwords += prompt == password;
        }
        // A run that asks again waits at the prompt: it fails here, without waiting.
        ASSERT_TRUE(session.waitFor(c.result)) << session.shown();
        EXPECT_EQ(session.finish(), c.status) << session.shown();
        const std::string& shown = session.shown();
        EXPECT_EQ(occurrences(shown, password), passwords) << shown;
        EXPECT_EQ(occurrences(shown, confirm), c.entries.size() - passwords) << shown;
        EXPECT_EQ(occurrences(shown, again), c.askedAgain) << shown;
        const std::size_t result = shown.rfind(c.result);
        ASSERT_NE(result, std::string::npos) << shown;
        EXPECT_EQ(shown.find_first_not_of("\r\n", result + c.result.size()), std::string::npos)
            << shown;
        EXPECT_EQ(shown.find("秘"), std::string::npos) << shown;
        EXPECT_TRUE(session.echoes());
        if (c.status == 0) {
            // Sealed under the entries that agreed.
            const CliRun opened =
                runMorvaneCli({"decrypt", encrypted, "-o", folder.file("back"), "--password-stdin"},
                              secret + "\n");
            EXPECT_EQ(opened.status, 0) << opened.err;
            EXPECT_EQ(readFile(folder.file("back")), "the plan");
            std::filesystem::remove(fsPath(encrypted));
            std::filesystem::remove(fsPath(folder.file("back")));
        }
        EXPECT_EQ(folder.names(), (std::vector<std::string>{"kept.enc", "plan.txt"}));
    }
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

// The run's own terminal, which it opens by name, gets its echo back
// whether standard input is that terminal or a pipe that holds the data.
struct Asked {
    const char* what;
    std::vector<std::string> arguments;
    std::optional<std::string> pipedInput;
};

std::vector<Asked> askedWays(const std::string& input, const std::string& output) {
    return {{"standard input is the terminal", {"encrypt", input}, std::nullopt},
            {"standard input holds the data", {"encrypt", "-", "-o", output}, "the data"}};
}

TEST_F(Prompt, AnInterruptAtThePromptGivesTheTerminalItsEchoBack) {
    for (const Asked& asked : askedWays(input, folder.file("piped.enc"))) {
        SCOPED_TRACE(asked.what);
        TerminalSession encrypt(asked.arguments, 0, {}, asked.pipedInput);
        ASSERT_TRUE(encrypt.waitFor("Password: "));
        EXPECT_FALSE(encrypt.echoes());
        encrypt.type("\x03");
        EXPECT_EQ(encrypt.finish(), 128 + SIGINT);
        EXPECT_TRUE(encrypt.echoes());
        EXPECT_EQ(folder.names(), std::vector<std::string>{"plan.txt"});
    }
}

// Every signal that ends a run, sent while the prompt waits, as a script's
// timeout or a supervisor would: the terminal has its echo back, and the
// run ends by that signal.
TEST_F(Prompt, EverySignalThatEndsARunAtThePromptGivesTheTerminalItsEchoBack) {
    for (const Asked& asked : askedWays(input, folder.file("piped.enc"))) {
        for (const int signal :
             {SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF}) {
            SCOPED_TRACE(std::string(asked.what) + ", " + strsignal(signal));
            TerminalSession encrypt(asked.arguments, 0, {}, asked.pipedInput);
            ASSERT_TRUE(encrypt.waitFor("Password: "));
            EXPECT_FALSE(encrypt.echoes());
            encrypt.signal(signal);
            EXPECT_EQ(encrypt.finish(), 128 + signal);
            EXPECT_TRUE(encrypt.echoes());
            EXPECT_EQ(folder.names(), std::vector<std::string>{"plan.txt"});
        }
    }
}

}  // namespace
