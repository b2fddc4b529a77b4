// Where morvane-cli takes the password from: the first line of a file (any
// file that reads from its start: a pipe, a process substitution) or of
// standard input, without its line end, without a byte-order mark before
// it, and at most 64 KiB of it; an endless one is refused having read no
// more than that.
#include <gtest/gtest.h>

#include <thread>

#include "cli/cli_run.h"
#include "cli/cli_texts.h"
#include "cli/folder_state.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

const std::string MARK = "\xEF\xBB\xBF";
const std::string LONGEST(64 * 1024, 'p');

class PasswordSource : public ::testing::Test {
  protected:
    void SetUp() override { writeFile(input, "the plan"); }

    // Decrypts with the password given plainly: it succeeds only with the
    // very bytes the encryption took.
    void expectSealedUnder(const std::string& password) {
        const std::string plain = folder.file("plain password");
        writeFile(plain, password + "\n");
        const CliRun opened = runMorvaneCli(
            {"decrypt", sealed, "-o", folder.file("opened"), "--password-file", plain});
        EXPECT_EQ(opened.status, 0) << opened.err;
        EXPECT_EQ(readFile(folder.file("opened")), "the plan");
        std::filesystem::remove(fsPath(plain));
        std::filesystem::remove(fsPath(folder.file("opened")));
    }

    TempFolder folder;
    const std::string input = folder.file("plan.txt");
    const std::string sealed = folder.file("plan.enc");
    const std::string passwordFile = folder.file("password.txt");
};

TEST_F(PasswordSource, TakesTheFirstLineWithoutItsEndOrAByteOrderMark) {
    const struct {
        const char* what;
        bool fromFile;  // else standard input
        std::string given;
        std::string password;
    } cases[] = {
        {"a file saved by Notepad", true, MARK + PASSWORD + "\r\nsecond line\r\n", PASSWORD},
        {"standard input with a mark", false, MARK + PASSWORD + "\n", PASSWORD},
        {"a mark within the line stays", true, "a" + MARK + "b\n", "a" + MARK + "b"},
        {"a line of 64 KiB", true, LONGEST + "\r\n", LONGEST},
        {"64 KiB on standard input", false, LONGEST, LONGEST},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> arguments = {"encrypt", input, "-o", sealed};
        if (c.fromFile) {
            writeFile(passwordFile, c.given);
            arguments.insert(arguments.end(), {"--password-file", passwordFile});
        } else {
            arguments.push_back("--password-stdin");
        }
        const CliRun run = runMorvaneCli(arguments, c.fromFile ? "" : c.given);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        expectSealedUnder(c.password);
        std::filesystem::remove(fsPath(sealed));
        std::filesystem::remove(fsPath(passwordFile));
    }
}

TEST_F(PasswordSource, RefusesWhatItCannotTakeAndDoesNothing) {
    writeFile(folder.file("long.txt"), LONGEST + "p\n");
    std::filesystem::create_directory(fsPath(folder.file("a folder")));
    // What decrypt is given is a container, so that it gets to the password.
    const std::string container = folder.file("plan.sealed");
    ASSERT_EQ(
        runMorvaneCli({"encrypt", input, "-o", container, "--password-stdin"}, PASSWORD).status, 0);
    struct Case {
        std::string what;
        std::vector<std::string> arguments;
        std::string standardInput;
        std::string message;
        std::string passwordFileHolds = {};  // the password file's bytes, if any
    };
    std::vector<Case> cases = {
        {"a first line longer than 64 KiB",
         {"--password-file", folder.file("long.txt")},
         "",
         "morvane-cli: the first line of the password file “" + folder.file("long.txt") +
             "” is longer than 64 KiB\n"},
        {"standard input longer than 64 KiB",
         {"--password-stdin"},
         LONGEST + "p",
         "morvane-cli: the password on standard input is longer than 64 KiB\n"},
        {"a folder",
         {"--password-file", folder.file("a folder")},
         "",
         "morvane-cli: cannot read the password file “" + folder.file("a folder") + "”" +
#ifdef _WIN32
             systemReason(0, ERROR_ACCESS_DENIED) +
#else
             systemReason(EISDIR, 0) +
#endif
             "\n"},
        {"a file that is not there",
         {"--password-file", folder.file("nowhere")},
         "",
         "morvane-cli: cannot read the password file “" + folder.file("nowhere") + "”" +
             missingFileReason() + "\n"},
#ifndef _WIN32
        {"a stream without end",
         {"--password-file", "/dev/zero"},
         "",
         "morvane-cli: the first line of the password file “/dev/zero” is longer than 64 KiB\n"},
#endif
    };
    // What the window cannot type: bytes that are not UTF-8 text, however
    // the line ends and whatever mark it begins with.
    const std::string notUtf8File =
        "morvane-cli: the first line of the password file “" + passwordFile +
        "” is not UTF-8 text: the password must be UTF-8 text, as the window types it\n";
    const std::string notUtf8Input =
        "morvane-cli: the password on standard input is not UTF-8 text: the password must be "
        "UTF-8 text, as the window types it\n";
    const struct {
        const char* what;
        std::string line;
    } notUtf8[] = {
        {"a file saved as GBK", "\xC3\xDC\xC2\xEB pass\r\n"},  // 密码 in GBK
        {"a byte that begins nothing", "pass\xFF\n"},
        {"a continuation byte alone", "\x80pass\n"},
        {"an overlong slash", "\xE0\x80\xAFpass\n"},
        {"a surrogate", "\xED\xA0\x80pass\n"},
        {"past U+10FFFF", "\xF4\x90\x80\x80\n"},
        {"a character cut short at the line's end", "pass\xE5\x8F\r\n"},
        {"after a byte-order mark", MARK + "\xC3\xDC\n"},
    };
    for (const auto& bad : notUtf8) {
        cases.push_back({std::string(bad.what) + ", from a file",
                         {"--password-file", passwordFile},
                         "",
                         notUtf8File,
                         bad.line});
        cases.push_back({std::string(bad.what) + ", on standard input",
                         {"--password-stdin"},
                         bad.line,
                         notUtf8Input});
    }
    for (const Case& c : cases) {
        if (!c.passwordFileHolds.empty()) writeFile(passwordFile, c.passwordFileHolds);
        const FolderState before = folderState(folder);
        for (const char* command : {"encrypt", "decrypt"}) {
            SCOPED_TRACE(std::string(command) + ", " + c.what);
            std::vector<std::string> arguments = {
                command, std::string(command) == "encrypt" ? input : container, "-o", sealed};
            arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
            const CliRun run = runMorvaneCli(arguments, c.standardInput);
            EXPECT_EQ(run.status, 2);
            EXPECT_EQ(run.out, "");
            EXPECT_EQ(run.err, c.message);
            EXPECT_EQ(folderState(folder), before);
        }
        std::filesystem::remove(fsPath(passwordFile));
    }
}

#ifndef _WIN32

TEST_F(PasswordSource, ReadsPipesAndProcessSubstitutions) {
    const std::string pipe = folder.file("a pipe");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    std::thread writer([&] {
        const int fd = open(pipe.c_str(), O_WRONLY);
        (void)!write(fd, (PASSWORD + "\n").data(), PASSWORD.size() + 1);
        close(fd);
    });
    const CliRun piped = runMorvaneCli({"encrypt", input, "-o", sealed, "--password-file", pipe});
    writer.join();
    EXPECT_EQ(piped.status, 0) << piped.err;
    expectSealedUnder(PASSWORD);
    std::filesystem::remove(fsPath(sealed));

    const CliRun substituted =
        CliProcess({"encrypt", input, "-o", sealed}, "",
                   {.shellScript =
                        "exec \"$0\" \"$@\" --password-file <(printf '%s\\n' '" + PASSWORD + "')"})
            .finish();
    EXPECT_EQ(substituted.status, 0) << substituted.err;
    expectSealedUnder(PASSWORD);
}

// Read from /dev/zero, standard input is refused as soon as it is too long.
TEST_F(PasswordSource, AnEndlessStandardInputIsRefused) {
    const FolderState before = folderState(folder);
    const CliRun run = CliProcess({"encrypt", input, "-o", sealed, "--password-stdin"}, "",
                                  {.shellScript = "exec \"$0\" \"$@\" </dev/zero"})
                           .finish();
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "morvane-cli: the password on standard input is longer than 64 KiB\n");
    EXPECT_EQ(folderState(folder), before);
}

#endif

}  // namespace
