// The built morvane-cli, run as a script would run it: real files, real
// key derivation, its exit status and both of its output streams.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <set>
#include <thread>

#include "another_program.h"
#include "cli/cli_run.h"
#include "cli/cli_texts.h"
#include "cli/folder_state.h"
#include "container_header.h"
#include "temp_folder.h"

namespace {

std::vector<std::string> joined(std::vector<std::string> first,
                                const std::vector<std::string>& then) {
    first.insert(first.end(), then.begin(), then.end());
    return first;
}

class MorvaneCli : public ::testing::Test {
  protected:
    void SetUp() override {
        writeFile(input, original);
        writeFile(passwordFile, PASSWORD + "\n");
    }

    // Encrypts the input with the password from the password file.
    void encryptInput(const std::vector<std::string>& more = {}) {
        const CliRun run =
            runMorvaneCli(joined({"encrypt", input, "--password-file", passwordFile}, more));
        ASSERT_EQ(run.status, 0) << run.err;
    }

    TempFolder folder;
    // Over a megabyte, so that the container holds several segments.
    const std::string original = someBytes(2'500'000);
    const std::string input = folder.file("原文 1.txt");
    const std::string encrypted = folder.file("已加密_原文 1.txt");
    const std::string decrypted = folder.file("已解密_原文 1.txt");
    const std::string passwordFile = folder.file("password.txt");
};

// The password as each option takes it: the first line of the file or of
// standard input, without its line end.
struct PasswordWay {
    std::vector<std::string> options;
    std::string fileContent;
    std::string standardInput;
};
const PasswordWay FILE_LF{{"--password-file"}, PASSWORD + "\n", ""};
const PasswordWay FILE_CRLF{{"--password-file"}, PASSWORD + "\r\nsecond line\n", ""};
const PasswordWay STDIN_CRLF{{"--password-stdin"}, "", PASSWORD + "\r\nsecond line\n"};
const PasswordWay STDIN_BARE{{"--password-stdin"}, "", PASSWORD};

struct RoundTrip {
    const char* name;
    PasswordWay encryptWay;
    PasswordWay decryptWay;
    bool outputOption;
    std::vector<std::string> more;
};

// Names the case in test listings, instead of a dump of its bytes.
void PrintTo(const RoundTrip& trip, std::ostream* out) {
    *out << trip.name;
}

class MorvaneCliRoundTrip : public MorvaneCli, public ::testing::WithParamInterface<RoundTrip> {
  protected:
    CliRun run(const std::string& command, const std::string& file, const PasswordWay& way,
               const std::string& output) {
        std::vector<std::string> arguments = joined({command, file}, way.options);
        if (way.options[0] == "--password-file") {
            writeFile(passwordFile, way.fileContent);
            arguments.push_back(passwordFile);
        }
        if (GetParam().outputOption) arguments = joined(arguments, {"-o", output});
        return runMorvaneCli(joined(arguments, GetParam().more), way.standardInput);
    }
};

TEST_P(MorvaneCliRoundTrip, DecryptsToTheBytesItEncrypted) {
    const RoundTrip& trip = GetParam();
    const std::string sealedName = trip.outputOption ? "sealed.bin" : "已加密_原文 1.txt";
    const std::string openedName = trip.outputOption ? "opened.txt" : "已解密_原文 1.txt";
    const std::string sealed = folder.file(sealedName);
    const std::string opened = folder.file(openedName);

    const CliRun encryptRun = run("encrypt", input, trip.encryptWay, sealed);
    EXPECT_EQ(encryptRun.status, 0);
    EXPECT_EQ(encryptRun.err, "");
    EXPECT_EQ(encryptRun.out, encryptedLine(sealed));

    const CliRun decryptRun = run("decrypt", sealed, trip.decryptWay, opened);
    EXPECT_EQ(decryptRun.status, 0);
    EXPECT_EQ(decryptRun.err, "");
    EXPECT_EQ(decryptRun.out, decryptedLine(opened));
    EXPECT_TRUE(readFile(opened) == original);
    EXPECT_TRUE(readFile(input) == original);

    std::vector<std::string> names = {"password.txt", "原文 1.txt", sealedName, openedName};
    std::sort(names.begin(), names.end());
    EXPECT_EQ(folder.names(), names);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, MorvaneCliRoundTrip,
    ::testing::Values(
        RoundTrip{"SuggestedNamesBesideTheInput", FILE_LF, STDIN_CRLF, false, {}},
        RoundTrip{"OutputOptionOnOneThread", STDIN_BARE, FILE_CRLF, true, {"--threads", "1"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The tests' build writes at the cheapest cost; what users' files get is the
// program's that ships.
TEST_F(MorvaneCli, WritesTheStandardCostIntoTheHeader) {
    const CliRun run =
        runMorvaneCli(CliBuild::Shipped, {"encrypt", input, "--password-file", passwordFile});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::optional<ContainerHeader> header = containerHeader(readFile(encrypted));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->opslimit, 3u);
    EXPECT_EQ(header->memlimit, 268'435'456u);
}

TEST_F(MorvaneCli, AnExistingOutputIsKeptWithoutForceAndReplacedWithIt) {
    const auto refusal = [](const std::string& target) {
        return "morvane-cli: “" + target + "” exists; use --force to replace it\n";
    };
    writeFile(encrypted, "old");
    const CliRun kept = runMorvaneCli({"encrypt", input, "--password-file", passwordFile});
    EXPECT_EQ(kept.status, 2);
    EXPECT_EQ(kept.out, "");
    EXPECT_EQ(kept.err, refusal(encrypted));
    EXPECT_EQ(readFile(encrypted), "old");
    encryptInput({"--force"});

    writeFile(decrypted, "old");
    const CliRun alsoKept = runMorvaneCli({"decrypt", encrypted, "--password-file", passwordFile});
    EXPECT_EQ(alsoKept.status, 2);
    EXPECT_EQ(alsoKept.out, "");
    EXPECT_EQ(alsoKept.err, refusal(decrypted));
    EXPECT_EQ(readFile(decrypted), "old");

    const CliRun replaced =
        runMorvaneCli({"decrypt", encrypted, "--password-file", passwordFile, "--force"});
    EXPECT_EQ(replaced.status, 0) << replaced.err;
    EXPECT_TRUE(readFile(decrypted) == original);
}

// Refused before the password is asked for: a run that may not write its
// output costs neither the typing nor the key derivation.
TEST_F(MorvaneCli, AnExistingOutputIsRefusedBeforeThePasswordIsAskedFor) {
    encryptInput();
    writeFile(decrypted, "old");
    const FolderState before = folderState(folder);
    for (const auto& [command, file, target] :
         {std::tuple{"encrypt", input, encrypted}, std::tuple{"decrypt", encrypted, decrypted}}) {
        SCOPED_TRACE(command);
        // Without a terminal to ask on, a run that asked would say so.
        const CliRun run = runMorvaneCli({command, file});
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "morvane-cli: “" + target + "” exists; use --force to replace it\n");
        EXPECT_EQ(folderState(folder), before);
    }
}

// Decrypted into another folder, the data goes there alone: the container's
// folder never holds a file of the run's, not even while the run reads.
TEST_F(MorvaneCli, DecryptingIntoAnotherFolderWritesNothingBesideTheContainer) {
    // Long enough to read that a file of the run's could not slip by unseen.
    const std::string large = someBytes(std::size_t{64} << 20);
    writeFile(input, large);
    encryptInput();
    TempFolder elsewhere;
    const std::string output = elsewhere.file("原文.txt");
    const std::vector<std::string> before = folder.names();

    CliProcess cli({"decrypt", encrypted, "-o", output, "--password-file", passwordFile}, "");
    ASSERT_TRUE(cli.started());
    std::set<std::string> seen(before.begin(), before.end());
    while (cli.running()) {
        for (const std::string& name : folder.names()) seen.insert(name);
    }
    const CliRun run = cli.finish();
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, decryptedLine(output));
    EXPECT_EQ(std::vector<std::string>(seen.begin(), seen.end()), before);
    EXPECT_EQ(folder.names(), before);
    EXPECT_EQ(elsewhere.names(), std::vector<std::string>{"原文.txt"});
    EXPECT_TRUE(readFile(output) == large);
}

#ifndef _WIN32
// A reader of the output that has gone, as `| head -0` leaves, changes
// nothing of a run that has done its work.
TEST_F(MorvaneCli, ASuccessWhoseMessageFindsNoReaderStillSucceeds) {
    const CliRun run =
        CliProcess({"encrypt", input, "--password-file", passwordFile}, "",
                   {.shellScript = "\"$0\" \"$@\" | true; exit \"${PIPESTATUS[0]}\""})
            .finish();
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    const CliRun opened = runMorvaneCli({"decrypt", encrypted, "--password-file", passwordFile});
    EXPECT_EQ(opened.status, 0) << opened.err;
    EXPECT_TRUE(readFile(decrypted) == original);
}
#endif

struct Failure {
    const char* what;
    std::vector<std::string> arguments;
    std::string standardInput;
    int status;
    std::string message;
};

// Each failure says only its message on standard error, with its exit
// status, and leaves the folder as it was.
void expectFailures(const TempFolder& folder, const std::vector<Failure>& failures) {
    const std::vector<std::string> before = folder.names();
    for (const Failure& failure : failures) {
        SCOPED_TRACE(failure.what);
        const CliRun run = runMorvaneCli(failure.arguments, failure.standardInput);
        EXPECT_EQ(run.status, failure.status);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, failure.message);
        EXPECT_EQ(folder.names(), before);
    }
}

TEST_F(MorvaneCli, DecryptFailuresSayTheOperationsMessageAndWriteNothing) {
    encryptInput();
    std::string altered = readFile(encrypted);
    altered[altered.size() - 100] ^= 1;
    const std::string alteredFile = folder.file("altered.bin");
    writeFile(alteredFile, altered);

    expectFailures(folder, {
                               {"wrong password",
                                {"decrypt", encrypted, "--password-stdin"},
                                "wrong\n",
                                3,
                                "morvane-cli: “" + encrypted + "”: wrong password\n"},
                               {"empty password",
                                {"decrypt", encrypted, "--password-stdin"},
                                "\n",
                                2,
                                "morvane-cli: the password is empty\n"},
                               {"altered file",
                                {"decrypt", alteredFile, "--password-stdin"},
                                PASSWORD,
                                4,
                                "morvane-cli: “" + alteredFile +
                                    "”: altered or damaged since it was encrypted\n"},
                           });
}

TEST_F(MorvaneCli, OtherFailuresSayWhatWentWrongAndWriteNothing) {
    const std::string missing = folder.file("missing.txt");
    expectFailures(
        folder,
        {
            {"encrypt a missing file",
             {"encrypt", missing, "--password-file", passwordFile},
             "",
             5,
             "morvane-cli: “" + missing + "”: no such file\n"},
            {"a FILE after -- that looks like an option",
             {"encrypt", "--password-file", passwordFile, "--", "-h"},
             "",
             5,
             "morvane-cli: “-h”: no such file\n"},
            {"decrypt a missing file",
             {"decrypt", missing, "--password-file", passwordFile},
             "",
             5,
             "morvane-cli: “" + missing + "”: cannot open the encrypted file" +
                 missingFileReason() + "\n"},
            {"decrypt a file that is not encrypted",
             {"decrypt", input, "--password-file", passwordFile},
             "",
             4,
             "morvane-cli: “" + input + "”: not a file that Morvane encrypted\n"},
            {"encrypt with an empty password",
             {"encrypt", input, "--password-stdin"},
             "\r\n",
             2,
             "morvane-cli: the password is empty\n"},
            {"a password file that cannot be read",
             {"encrypt", input, "--password-file", missing},
             "",
             2,
             "morvane-cli: cannot read the password file “" + missing + "”" + missingFileReason() +
                 "\n"},
            {"no terminal to ask on",
             {"encrypt", input},
             PASSWORD + "\n" + PASSWORD + "\n",
             2,
             "morvane-cli: no terminal to ask for the password on; use --password-file PATH or "
             "--password-stdin\n"},
        });
}

// Another program writes into the input once the run has opened it (its
// temporary file is there by then), while the key is derived, into bytes
// that it reads after: the run fails, and the file it was told to replace
// is as it was.
TEST_F(MorvaneCli, AnInputWrittenWhileItIsEncryptedIsRefusedAndChangesNothing) {
    const std::string target = folder.file("target");
    writeFile(target, "the old target");
    CliProcess cli(CliBuild::Shipped,
                   {"encrypt", input, "-o", target, "--force", "--password-stdin"},
                   PASSWORD + "\n");
    ASSERT_TRUE(cli.started());
    while (!temporaryFile(folder, cli.id())) {
        ASSERT_TRUE(cli.running()) << "the run ended before its input was written";
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    writeInPlace(input, original.size() - 7, "changed");
    const CliRun ended = cli.finish();
    EXPECT_EQ(ended.status, 5);
    EXPECT_EQ(ended.out, "");
    EXPECT_EQ(ended.err, "morvane-cli: “" + input + "”: cannot read the file\n");
    EXPECT_TRUE(readFile(target) == "the old target");
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"password.txt", "target", "原文 1.txt"}));
}

// The reason on a line of its own, then the four lines of usage and where
// the help is, all on standard error: never the whole help, which would
// scroll the reason off a terminal.
TEST_F(MorvaneCli, BadUsageShowsWhyAndTheUsageAndDoesNothing) {
    const struct {
        std::vector<std::string> arguments;
        std::string why;  // the first line, after "morvane-cli: "; none without arguments
    } cases[] = {
        {{}, ""},
        {{"--force"}, "no command given"},
        {{"frobnicate", input}, "unknown command “frobnicate”"},
        {{"encrpyt", input}, "unknown command “encrpyt”; did you mean encrypt?"},
        {{"decryt", input}, "unknown command “decryt”; did you mean decrypt?"},
        {{"verfy", input}, "unknown command “verfy”; did you mean verify?"},
        {{"versoin"}, "unknown command “versoin”; did you mean version?"},
        {{"crypt", input}, "unknown command “crypt”"},
        {{"encrypt"}, "encrypt needs a FILE"},
        {{"verify", input, "-o", "a"}, "verify writes nothing: -o has no place in it"},
        {{"verify", input, "--force"}, "verify writes nothing: --force has no place in it"},
        {{"verify", input, "--restore-names"},
         "verify writes nothing: --restore-names has no place in it"},
        {{"encrypt", input, "--restore-names"}, "--restore-names is for decrypt only"},
        {{"verify", input, "--suffix"}, "verify writes nothing: --suffix has no place in it"},
        {{"decrypt", input, "--suffix", "--restore-names"},
         "--restore-names and --suffix name the outputs two ways: give one"},
        {{"encrypt", "-", "-o", "out", "--suffix"},
         "--suffix names each output after its FILE, and standard input (-) has no name: give -o "
         "OUT without --suffix"},
        {{"encrypt", input, "-o"}, "-o needs a value"},
        {{"encrypt", input, "--password-file"}, "--password-file needs a value"},
        {{"decrypt", input, "-o", "a", "-o", "b"}, "-o given twice"},
        {{"decrypt", input, "-o", "a", "--output=b"}, "--output given twice"},
        {{"decrypt", input, "--threads=2", "--threads", "3"}, "--threads given twice"},
        {{"encrypt", input, "--force=yes"}, "--force takes no value"},
        {{"encrypt", input, "--password", PASSWORD},
         "“--password” begins more than one option: --password-file, --password-stdin"},
        {{"encrypt", input, "--pasword-file=key"},
         "unknown option “--pasword-file”; did you mean --password-file?"},
        {{"encrypt", input, "--forse"}, "unknown option “--forse”; did you mean --force?"},
        {{"encrypt", input, "-x"}, "unknown option “-x”"},
        {{"encrypt", input, "--password-file", passwordFile, "--password-stdin"},
         "the password can come from one option only"},
        {{"encrypt", input, "--password-stdin", "--password-file=x"},
         "the password can come from one option only"},
        {{"encrypt", input, "--threads", "0"}, "--threads needs a whole number from 1 up"},
        {{"encrypt", input, "--threads=2x"}, "--threads needs a whole number from 1 up"},
    };
    const std::vector<std::string> before = folder.names();
    for (const auto& usage : cases) {
        SCOPED_TRACE(usage.why);
        const CliRun run = runMorvaneCli(usage.arguments, PASSWORD + "\n");
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err,
                  (usage.why.empty() ? "" : "morvane-cli: " + usage.why + "\n") + USAGE_LINES);
        EXPECT_EQ(folder.names(), before);
    }
}

// Short enough for a screen or two; the rest is in the manual page.
TEST_F(MorvaneCli, HelpGoesToStandardOutput) {
    const CliRun help = runMorvaneCli({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.err, "");
    EXPECT_EQ(help.out.rfind("usage: morvane-cli encrypt FILE", 0), 0u);
    for (const char* part : {"\ncommands:\n", "\noptions:\n", "\nexamples:\n", "\nexit status:\n",
                             "  3  wrong password"}) {
        EXPECT_NE(help.out.find(part), std::string::npos) << part;
    }
    EXPECT_LE(std::count(help.out.begin(), help.out.end(), '\n'), 60);
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"-h"}, {"help"}, {"encrypt", input, "--help"}}) {
        const CliRun run = runMorvaneCli(arguments);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.out, help.out);
    }
}

TEST_F(MorvaneCli, VersionIsTheProjectsOnStandardOutput) {
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--version"}, {"version"}, {"decrypt", input, "--version"}}) {
        const CliRun run = runMorvaneCli(arguments);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.out, "morvane-cli " MORVANE_PROJECT_VERSION "\n");
    }
}

}  // namespace
