// The console tool's own lines are in Chinese for a user who reads Chinese,
// as the locale's variables say it (the first of LC_ALL, LC_MESSAGES and
// LANG that is set), and in English otherwise: the operations' results too,
// which in Chinese are the window's messages.
#include <gtest/gtest.h>

#include "cli/command_cases.h"
#include "cli/container_set.h"

namespace {

// The transposed letters in “encrpyt” are deliberate: the near miss is what brings out the
// suggestion of encrypt. Both constants end in a newline because the test compares up to and
// including the first one.
const std::string ENGLISH_LINE = "morvane-cli: unknown command “encrpyt”; did you mean encrypt?\n";
const std::string CHINESE_LINE = "morvane-cli: 没有“encrpyt”这个命令；是不是要用 encrypt？\n";

// The columns run from the weakest variable to the strongest: LANG, LC_MESSAGES, LC_ALL. So zh_CN
// with LC_ALL as C gives English, while C with LC_MESSAGES as zh_CN gives Chinese. The last row
// holds that an empty value counts as not set: LANG still decides.
TEST(Language, IsTheOneTheLocalesVariablesSay) {
    const struct {
        const char* lang;
        const char* messages;
        const char* all;
        bool chinese;
    } cases[] = {
        {"zh_CN.UTF-8", nullptr, nullptr, true},
        {"zh_TW.Big5", nullptr, nullptr, true},
        {"en_US.UTF-8", nullptr, nullptr, false},
        {"C.UTF-8", "zh_CN.UTF-8", nullptr, true},
        {"zh_CN.UTF-8", "en_US.UTF-8", nullptr, false},
        {"zh_CN.UTF-8", nullptr, "C", false},
        {"C", "C", "zh_CN.GB18030", true},
        {"zh_CN.UTF-8", "", "", true},
    };
    for (const auto& c : cases) {
        // A null pointer cannot be appended to a string, so it is shown as “-”; an empty value
        // leaves a gap, which keeps the two apart in a failure's trace.
        SCOPED_TRACE(std::string(c.lang) + " " + (c.messages ? c.messages : "-") + " " +
                     (c.all ? c.all : "-"));
        const RunLanguage language(c.lang, c.messages, c.all);
        const CliRun run = runMorvaneCli({"encrpyt", "a.txt"});
        EXPECT_EQ(run.status, 2);
        // Only the first line is compared, whatever follows it. Without any newline, npos + 1
        // wraps to 0 and the text is empty, so the check fails instead of throwing.
        EXPECT_EQ(run.err.substr(0, run.err.find('\n') + 1),
                  c.chinese ? CHINESE_LINE : ENGLISH_LINE);
    }
}

TEST(Language, ChineseForTheToolsOwnLinesTheWindowsMessagesAsTheyAre) {
    const RunLanguage chinese(RunLanguage::CHINESE);
    TempFolder folder;
    makeContainerSet(folder);
    // The arguments are taken by value since each is rewritten with the folder's path; the
    // expected texts go through inFolder as well, so that both name the same files.
    const auto run = [&](std::vector<std::string> arguments) {
        for (std::string& argument : arguments) argument = inFolder(folder, argument);
        return runMorvaneCli(arguments);
    };

    const CliRun usage = run({"verify"});
    EXPECT_EQ(usage.err,
              "morvane-cli: verify 需要至少一个文件\n"
              "用法：morvane-cli encrypt 文件... [-o 输出] [选项]\n"
              "      morvane-cli decrypt 文件... [-o 输出] [选项]\n"
              "      morvane-cli verify 文件... [选项]\n"
              "      morvane-cli help | version\n"
              "详见 morvane-cli --help\n");

    const CliRun refused = run(commandWith("decrypt", {"$F/已加密_a.txt", "-o", "$F/a.txt"}));
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.err,
              inFolder(folder, "morvane-cli: “$F/a.txt”已经存在；要替换它，请加 --force\n"));

    // One sound file does not make the run succeed, and a failure does not stop it: the files
    // after it are still verified. The line on a damaged header depends on the password having
    // opened another file in the same run; other.bin verified alone, in the next test, gets just
    // the wrong password line.
    const CliRun verified =
        run(commandWith("verify", {"$F/tampered.bin", "$F/other.bin", "$F/已加密_a.txt"}));
    EXPECT_EQ(verified.status, 4);
    EXPECT_EQ(verified.out, inFolder(folder, "校验加密文件“$F/已加密_a.txt”成功！\n"));
    EXPECT_EQ(verified.err,
              inFolder(folder,
                       "morvane-cli: “$F/tampered.bin”: 文件已经被非法篡改！\n"
                       "morvane-cli: “$F/other.bin”: 不正确的密码！\n"
                       "morvane-cli: “$F/other.bin”: 同一个密码打开了这次运行中的其他文件："
                       "也可能是这个文件的文件头已损坏\n"
                       "morvane-cli: 校验了 3 个文件：1 个完好，2 个失败\n"));

    const CliRun help = run({"--help"});
    // With a start position of 0, rfind can match nowhere but at the beginning, so this checks
    // what the help starts with.
    EXPECT_EQ(help.out.rfind("用法：morvane-cli encrypt 文件...", 0), 0u);
    for (const char* part : {"\n命令：\n", "\n选项：\n", "\n示例：\n", "\n退出码：\n"}) {
        EXPECT_NE(help.out.find(part), std::string::npos) << part;
    }
    EXPECT_EQ(help.out.find("usage"), std::string::npos);
}

// Each way an operation ends is said in the user's language: in English in
// the console's own words, in Chinese in the window's, which its guide
// explains.
TEST(Language, ResultsAreInItToo) {
    const struct {
        const char* what;
        std::vector<std::string> arguments;
        bool onOutput;  // else on standard error
        std::string english;
        std::string chinese;
    } cases[] = {
        {"encrypted", commandWith("encrypt", {"$F/a.txt", "-o", "$F/new.enc"}), true,
         "created the encrypted file “$F/new.enc”\n", "创建加密文件“$F/new.enc”成功！\n"},
        {"decrypted", commandWith("decrypt", {"$F/已加密_a.txt"}), true,
         "created the decrypted file “$F/已解密_a.txt”\n", "创建解密文件“$F/已解密_a.txt”成功！\n"},
        {"verified", commandWith("verify", {"$F/已加密_a.txt"}), true,
         "the encrypted file “$F/已加密_a.txt” is sound\n",
         "校验加密文件“$F/已加密_a.txt”成功！\n"},
        {"a wrong password", commandWith("verify", {"$F/other.bin"}), false,
         "morvane-cli: “$F/other.bin”: wrong password\n",
         "morvane-cli: “$F/other.bin”: 不正确的密码！\n"},
        {"damaged", commandWith("decrypt", {"$F/tampered.bin", "-o", "$F/out"}), false,
         "morvane-cli: “$F/tampered.bin”: altered or damaged since it was encrypted\n",
         "morvane-cli: “$F/tampered.bin”: 文件已经被非法篡改！\n"},
        {"no container", commandWith("verify", {"$F/plain.txt"}), false,
         "morvane-cli: “$F/plain.txt”: not a file that Morvane encrypted\n",
         "morvane-cli: “$F/plain.txt”: 指定文件不是加密文件！\n"},
    };
    for (const auto& [lang, chinese] :
         {std::pair{"C.UTF-8", false}, std::pair{"en_US.UTF-8", false},
          std::pair{"zh_CN.UTF-8", true}}) {
        const RunLanguage language(lang);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(lang) + ", " + c.what);
            // A new folder for each case, because the encrypt and decrypt cases create files: a
            // second run in the same folder would find its output there and be refused without
            // --force.
            TempFolder folder;
            makeContainerSet(folder);
            std::vector<std::string> arguments;
            for (const std::string& argument : c.arguments) {
                arguments.push_back(inFolder(folder, argument));
            }
            const CliRun run = runMorvaneCli(arguments);
            const std::string said = inFolder(folder, chinese ? c.chinese : c.english);
            // Both streams are compared whole, so a message on the wrong one, or an extra line on
            // either, fails.
            EXPECT_EQ(run.out, c.onOutput ? said : "");
            EXPECT_EQ(run.err, c.onOutput ? "" : said);
        }
    }
}

#ifdef MORVANE_TEST_LOCALES
// The system's reason is the system's in the user's language, where the
// system has the locale (made for the tests in the build tree).
TEST(Language, TheSystemsReasonIsInItToo) {
    // The C library looks for its locales under LOCPATH, so this has to be set before the tool
    // runs.
    setenv("LOCPATH", MORVANE_TEST_LOCALES, 1);
    const RunLanguage chinese(RunLanguage::CHINESE);
    TempFolder folder;
    // The password file does exist, which leaves gone.bin as the one missing file that the message
    // can be about.
    writeFile(folder.file("key"), PASSWORD + "\n");
    const CliRun run =
        runMorvaneCli({"verify", folder.file("gone.bin"), "--password-file", folder.file("key")});
    unsetenv("LOCPATH");
    EXPECT_EQ(run.status, 5);
    EXPECT_EQ(run.err, "morvane-cli: “" + folder.file("gone.bin") +
                           "”: 打开指定加密文件失败！（没有那个文件或目录）\n");
}
#endif

}  // namespace
