// Names reach the terminal quoted: a file whose name holds a carriage return
// and escape sequences that would move the cursor up, erase the line above
// and hide what follows (here, to forge a success over a failure) is shown
// with those as visible escapes in every kind of line that names it: a
// failure, a success, a refusal before the password, a usage error. Windows
// takes no such name for a file, so there the lines that need one to exist
// are left out; its console obeys the same escapes.
#include <gtest/gtest.h>

#include <filesystem>

#include "cli/cli_run.h"
#include "cli/cli_texts.h"
#include "cli/command_cases.h"
#include "platform/path_separator.h"
#include "temp_folder.h"

namespace {

const std::string FORGING = "c\r\033[1A\033[2K\rthe encrypted file “b_bad.enc” is sound\033[8m";
// Windows shows its escapes in brackets: the backslash separates its paths.
#ifdef _WIN32
const std::string SHOWN = "c<r><x1b>[1A<x1b>[2K<r>the encrypted file “b_bad.enc” is sound<x1b>[8m";
#else
const std::string SHOWN = "c\\r\\x1b[1A\\x1b[2K\\rthe encrypted file “b_bad.enc” is sound\\x1b[8m";
#endif

// Nothing that a terminal would obey: no carriage return nor escape, and a
// line feed only where a line ends.
void expectNothingObeyed(const std::string& text) {
    EXPECT_EQ(text.find('\r'), std::string::npos) << text;
    EXPECT_EQ(text.find('\x1b'), std::string::npos) << text;
}

// Why the system opens no file of that name: none is there, or on Windows
// no file can have it.
std::string noSuchName() {
#ifdef _WIN32
    return systemReason(0, ERROR_INVALID_NAME);
#else
    return missingFileReason();
#endif
}

class TerminalNames : public ::testing::Test {
  protected:
    void SetUp() override { writeFile(folder.file("key"), PASSWORD + "\n"); }

    std::string at(const std::string& name) const { return folder.file(name); }
    std::string key() const { return folder.file("key"); }

    TempFolder folder;
};

TEST_F(TerminalNames, AreQuotedInEveryKindOfLine) {
    const std::string forged = at(FORGING);
    const std::string shown = at(SHOWN);
    writeFile(folder.file("a.txt"), "alpha");
    const struct {
        const char* what;
        std::vector<std::string> arguments;
        int status;
        std::string err;
    } cases[] = {
        {"a usage error",
         {FORGING, "a.txt"},
         2,
         "morvane-cli: unknown command “" + SHOWN + "”\n" + USAGE_LINES},
        {"an option's name",
         {"encrypt", "a.txt", "--" + FORGING},
         2,
         "morvane-cli: unknown option “--" + SHOWN + "”\n" + USAGE_LINES},
        {"an input that fails before the password",
         {"encrypt", forged, "--password-file", key()},
         5,
         "morvane-cli: “" + shown + "”: no such file\n"},
        {"a refusal of a folder",
         {"encrypt", at("a.txt"), "-o", forged + PATH_SEPARATOR + "x", "--password-file", key()},
         2,
         "morvane-cli: the folder “" + shown + PATH_SEPARATOR + "” of “" + shown + PATH_SEPARATOR +
             "x” does not exist\n"},
        {"a password file",
         {"encrypt", at("a.txt"), "--password-file", forged},
         2,
         "morvane-cli: cannot read the password file “" + shown + "”" + noSuchName() + "\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const CliRun run = runMorvaneCli(c.arguments);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, c.err);
        expectNothingObeyed(run.err);
    }
}

// A file's failure names it quoted; the system's reason is Windows' own for
// a name it cannot take.
TEST_F(TerminalNames, AreQuotedInAFailure) {
    const CliRun run = runMorvaneCli({"verify", at(FORGING), "--password-file", key()});
    EXPECT_EQ(run.status, 5);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(
        run.err.rfind("morvane-cli: “" + at(SHOWN) + "”: cannot open the encrypted file (", 0), 0u)
        << run.err;
    expectNothingObeyed(run.err);
}

#ifndef _WIN32
// The file exists: its success, the refusal of its output, and the same
// name beside a tampered file, which must not read as sound.
TEST_F(TerminalNames, AreQuotedInASuccessAndARefusal) {
    writeFile(at(FORGING), "forged");
    const CliRun sealed = runMorvaneCli({"encrypt", at(FORGING), "--password-file", key()});
    EXPECT_EQ(sealed.status, 0) << sealed.err;
    EXPECT_EQ(sealed.out, encryptedLine(at("已加密_" + SHOWN)));
    expectNothingObeyed(sealed.out);

    const CliRun refused = runMorvaneCli({"encrypt", at(FORGING), "--password-file", key()});
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.err,
              "morvane-cli: “" + at("已加密_" + SHOWN) + "” exists; use --force to replace it\n");

    const CliRun twice =
        runMorvaneCli({"encrypt", at(FORGING), at(FORGING), "--password-file", key()});
    EXPECT_EQ(twice.status, 2);
    EXPECT_EQ(twice.err, "morvane-cli: “" + at(SHOWN) + "” and “" + at(SHOWN) +
                             "” would both be written to “" + at("已加密_" + SHOWN) + "”\n");

    // A folder's line holds the command that seals it, the name in it too.
    std::filesystem::create_directory(fsPath(at(FORGING + " dir")));
    const CliRun folderGiven =
        runMorvaneCli({"encrypt", at(FORGING + " dir"), "--password-file", key()});
    EXPECT_EQ(folderGiven.status, 5);
    EXPECT_EQ(folderGiven.err.rfind("morvane-cli: “" + at(SHOWN + " dir") + "” is a folder", 0), 0u)
        << folderGiven.err;
    EXPECT_NE(folderGiven.err.find("tar c '" + at(SHOWN + " dir") + "' | "), std::string::npos)
        << folderGiven.err;
    expectNothingObeyed(refused.err + twice.err + folderGiven.err);

    writeFile(at("b.txt"), "bravo");
    ASSERT_EQ(
        runMorvaneCli({"encrypt", at("b.txt"), "-o", at("b_bad.enc"), "--password-file", key()})
            .status,
        0);
    std::string tampered = readFile(at("b_bad.enc"));
    tampered[tampered.size() - 20] ^= 1;
    writeFile(at("b_bad.enc"), tampered);
    const CliRun verified = runMorvaneCli(
        {"verify", at("b_bad.enc"), at("已加密_" + FORGING), "--password-file", key()});
    EXPECT_EQ(verified.status, 4);
    EXPECT_EQ(verified.out, verifiedLine(at("已加密_" + SHOWN)));
    expectNothingObeyed(verified.out + verified.err);
}

// A name spelled as another's escapes is shown apart from it: its
// backslash is escaped too.
TEST_F(TerminalNames, ANameSpelledAsAnEscapeIsShownApart) {
    writeFile(at("a\033b"), "escape");
    writeFile(at("a\\x1bb"), "spelled");
    const CliRun sealed =
        runMorvaneCli({"encrypt", at("a\033b"), at("a\\x1bb"), "--password-file", key()});
    EXPECT_EQ(sealed.status, 0) << sealed.err;
    EXPECT_EQ(sealed.out,
              encryptedLine(at("已加密_a\\x1bb")) + encryptedLine(at("已加密_a\\\\x1bb")));
}
#endif

}  // namespace
