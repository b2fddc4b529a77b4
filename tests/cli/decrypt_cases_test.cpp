// morvane-cli decrypt, one file or several, into files or a pipe: where each
// output goes, what is refused before the password is asked, and a set in
// which some files fail while the others are done.
#include <gtest/gtest.h>

#include "another_program.h"
#include "cli/command_cases.h"
#include "cli/container_set.h"

namespace {

// The check that expectCases gets for this table: a decrypted output is right when its bytes are
// the source's. The whole content is compared, so an output cut short or too long fails as well.
bool holdsTheBytes(const std::string& output, const std::string& sourceBytes) {
    return readFile(output) == sourceBytes;
}

// By default a row gets KEY, which spares the run from asking for the password. A row passes {} to
// leave it out: a run that got as far as asking would then report that there is no terminal, so a
// refusal without that line came earlier.
std::vector<std::string> with(std::vector<std::string> arguments,
                              const std::vector<std::string>& more = KEY) {
    return commandWith("decrypt", std::move(arguments), more);
}

const std::string HEADER_NOTE =
    "the same password opened another file of this run: this file's header may be damaged "
    "instead\n";

// In these rows 3 stands for a password that did not open a file, and 4 for a file that is
// damaged, is no container or cannot be opened. The mixed set has failures of both kinds and ends
// with 4. A failed file sets the status even when others were done: salted.bin gives 3 although
// 已加密_b 二.bin is decrypted.
TEST(DecryptCases, EachAsItsTableSays) {
    // A row gives, in order, its name, the arguments, the standard input, files that are there
    // beforehand, the status, standard output, standard error, and pairs of an output and the
    // source whose bytes it must hold. One row adds a last field, the source whose bytes standard
    // output must hold. out/dir.tar is paired with b 二.bin because dir.tar.enc was sealed from it.
    expectCases(
        {
            {"several files, each beside its input",
             with({"$F/已加密_a.txt", "$F/已加密_b 二.bin"}),
             "",
             {},
             0,
             decryptedLine("$F/已解密_a.txt") + decryptedLine("$F/已解密_b 二.bin"),
             "",
             {{"已解密_a.txt", "a.txt"}, {"已解密_b 二.bin", "b 二.bin"}}},
            {"several files into the folder -o names",
             with({"$F/已加密_a.txt", "$F/已加密_b 二.bin", "-o", "$F/out"}),
             "",
             {},
             0,
             decryptedLine("$F/out/已解密_a.txt") + decryptedLine("$F/out/已解密_b 二.bin"),
             "",
             {{"out/已解密_a.txt", "a.txt"}, {"out/已解密_b 二.bin", "b 二.bin"}}},
            {"one file into -o DIR/",
             with({"$F/已加密_b 二.bin", "-o", "$F/out/"}),
             "",
             {},
             0,
             decryptedLine("$F/out/已解密_b 二.bin"),
             "",
             {{"out/已解密_b 二.bin", "b 二.bin"}}},
            {"one file into the existing folder -o names",
             with({"$F/已加密_b 二.bin", "-o", "$F/out"}),
             "",
             {},
             0,
             decryptedLine("$F/out/已解密_b 二.bin"),
             "",
             {{"out/已解密_b 二.bin", "b 二.bin"}}},
            {"names given back into a folder",
             with({"$F/已加密_a.txt", "$F/dir.tar.enc", "-o", "$F/out", "--restore-names"}),
             "",
             {},
             0,
             decryptedLine("$F/out/a.txt") + decryptedLine("$F/out/dir.tar"),
             "",
             {{"out/a.txt", "a.txt"}, {"out/dir.tar", "b 二.bin"}}},
            {"names given back beside the inputs, where one exists: refused whole",
             with({"$F/已加密_a.txt", "$F/dir.tar.enc", "--restore-names"}),
             "",
             {},
             2,
             "",
             "morvane-cli: “$F/a.txt” exists; use --force to replace it\n",
             {}},
            {"names given back beside the inputs, replacing with --force",
             with({"$F/已加密_a.txt", "--restore-names", "--force"}),
             "",
             {},
             0,
             decryptedLine("$F/a.txt"),
             "",
             {{"a.txt", "a.txt"}}},
            {"no name to give back",
             with({"$F/已加密_a.txt", "$F/other.bin", "-o", "$F/out", "--restore-names"}, {}),
             "",
             {},
             2,
             "",
             "morvane-cli: “$F/other.bin” has no name to give back: it neither begins with "
             "已加密_ nor ends in .enc\n",
             {}},
            {"the suffix taken off, into a folder",
             with({"$F/dir.tar.enc", "-o", "$F/out", "--suffix"}),
             "",
             {},
             0,
             decryptedLine("$F/out/dir.tar"),
             "",
             {{"out/dir.tar", "b 二.bin"}}},
            {"no suffix to take off: refused whole, each named",
             with({"$F/dir.tar.enc", "$F/已加密_a.txt", "$F/other.bin", "-o", "$F/out", "--suffix"},
                  {}),
             "",
             {},
             2,
             "",
             "morvane-cli: “$F/已加密_a.txt” does not end in .enc, the suffix that --suffix takes "
             "off\n"
             "morvane-cli: “$F/other.bin” does not end in .enc, the suffix that --suffix takes "
             "off\n",
             {}},
            {"names given back and -o that is no folder",
             with({"$F/已加密_a.txt", "-o", "$F/a copy.txt", "--restore-names"}, {}),
             "",
             {},
             2,
             "",
             "morvane-cli: the folder “$F/a copy.txt” does not exist: with --restore-names, -o "
             "names the folder the outputs go into\n",
             {}},
            {"several files and an -o that is a file",
             with({"$F/已加密_a.txt", "$F/已加密_b 二.bin", "-o", "$F/a.txt"}, {}),
             "",
             {},
             2,
             "",
             "morvane-cli: “$F/a.txt” is not a folder: with several files, -o names the folder "
             "they go into\n",
             {}},
            {"two files to one output",
             with({"$F/已加密_a.txt", "$F/out/../已加密_a.txt", "-o", "$F/out"}, {}),
             "",
             {},
             2,
             "",
             "morvane-cli: “$F/已加密_a.txt” and “$F/out/../已加密_a.txt” would both be written "
             "to “$F/out/已解密_a.txt”\n",
             {}},
            {"a set in which each failure has its message and the sound file is done",
             with({"$F/tampered.bin", "$F/other.bin", "$F/已加密_a.txt", "$F/plain.txt",
                   "$F/gone.bin", "$F/已加密_b 二.bin"}),
             "",
             {},
             4,
             decryptedLine("$F/已解密_a.txt") + decryptedLine("$F/已解密_b 二.bin"),
             // What the header tells, or the lack of a file, before the password.
             "morvane-cli: “$F/plain.txt”: not a file that Morvane encrypted\n"
             "morvane-cli: “$F/gone.bin”: cannot open the encrypted file $NOENT\n"
             "morvane-cli: “$F/tampered.bin”: altered or damaged since it was encrypted\n"
             "morvane-cli: “$F/other.bin”: wrong password\n"
             "morvane-cli: “$F/other.bin”: " +
                 HEADER_NOTE,
             {{"已解密_a.txt", "a.txt"}, {"已解密_b 二.bin", "b 二.bin"}}},
            {"inputs that cannot be decrypted fail before the password is asked for",
             with({"$F/plain.txt", "$F/gone.bin", "$F/out", "$F/salted.bin"}, {}),
             "",
             {},
             2,
             "",
             "morvane-cli: “$F/plain.txt”: not a file that Morvane encrypted\n"
             "morvane-cli: “$F/gone.bin”: cannot open the encrypted file $NOENT\n"
             "morvane-cli: “$F/out” is a folder, not an encrypted file\n"
             "morvane-cli: no terminal to ask for the password on; use --password-file PATH or "
             "--password-stdin\n",
             {}},
            {"all inputs fail at once: no password is asked for",
             with({"$F/plain.txt", "$F/gone.bin"}, {}),
             "",
             {},
             4,
             "",
             "morvane-cli: “$F/plain.txt”: not a file that Morvane encrypted\n"
             "morvane-cli: “$F/gone.bin”: cannot open the encrypted file $NOENT\n",
             {}},
            {"the output of an input that fails at once is not looked at",
             with({"$F/plain.txt", "$F/已加密_a.txt"}),
             "",
             {"已解密_plain.txt"},
             4,
             decryptedLine("$F/已解密_a.txt"),
             "morvane-cli: “$F/plain.txt”: not a file that Morvane encrypted\n",
             {{"已解密_a.txt", "a.txt"}}},
            {"a header that does not open, before a file the password opens",
             with({"$F/salted.bin", "$F/已加密_b 二.bin", "-o", "$F/out"}),
             "",
             {},
             3,
             decryptedLine("$F/out/已解密_b 二.bin"),
             "morvane-cli: “$F/salted.bin”: wrong password\n"
             "morvane-cli: “$F/salted.bin”: " +
                 HEADER_NOTE,
             {{"out/已解密_b 二.bin", "b 二.bin"}}},
            {"one file that fails names it",
             with({"$F/tampered.bin"}),
             "",
             {},
             4,
             "",
             "morvane-cli: “$F/tampered.bin”: altered or damaged since it was encrypted\n",
             {}},
            {"one header that does not open, and nothing else to go by",
             with({"$F/salted.bin"}),
             "",
             {},
             3,
             "",
             "morvane-cli: “$F/salted.bin”: wrong password\n",
             {}},
            {"to standard output, and nothing else there",
             with({"$F/已加密_b 二.bin", "-o", "-"}),
             "",
             {},
             0,
             "",
             "",
             {},
             "b 二.bin"},
            {"to standard output, a file that fails its check writes nothing",
             with({"$F/tampered.bin", "-o", "-"}),
             "",
             {},
             4,
             "",
             "morvane-cli: “$F/tampered.bin”: altered or damaged since it was encrypted\n",
             {}},
            {"to standard output, with the wrong password",
             with({"$F/已加密_a.txt", "-o", "-"}, {"--password-stdin"}),
             "wrong\n",
             {},
             3,
             "",
             "morvane-cli: “$F/已加密_a.txt”: wrong password\n",
             {}},
            {"several files to standard output",
             with({"$F/已加密_a.txt", "$F/已加密_b 二.bin", "-o", "-"}, {}),
             "",
             {},
             2,
             "",
             "morvane-cli: standard output (-o -) can take the data of one FILE only\n",
             {}},
            {"from standard input",
             with({"-", "-o", "$F/out/x"}),
             "",
             {},
             2,
             "",
             "morvane-cli: decrypt cannot read standard input: the whole container is checked "
             "before any of its data is given out, and then read again, so it must be a file\n",
             {}},
        },
        makeContainerSet, holdsTheBytes);
}

// A container of many more segments than threads, so that a decryption in
// one pass would have written most of its data before it reached the end.
class DecryptToStandardOutput : public ::testing::Test {
  protected:
    // googletest builds the fixture anew for each test, so each alters a container of its own. If
    // the sealing fails, this ASSERT keeps the test body from running.
    void SetUp() override {
        writeFile(folder.file("data.bin"), data);
        ASSERT_EQ(encryptFile(folder.file("data.bin"), container, PASSWORD).boxes().back(),
                  successBox("加密", container));
    }
    // The offset comes from the data's size: 67,108,864 - 1000 = 67,107,864. A reading from the
    // start therefore passes over nearly all of the data before it meets the seven changed bytes.
    void alterNearItsEnd() { writeInPlace(container, data.size() - 1000, "changed"); }

    // Declared before container, whose initialiser calls folder.file: members are initialised in
    // the order of their declaration.
    TempFolder folder;
    // 64 MiB, far more than a pipe holds, so a run whose output is not read stops long before the
    // end. Kept in memory to compare a partial output with its start.
    const std::string data = someBytes(std::size_t{64} << 20);
    const std::string container = folder.file("data.enc");
};

// Found before a byte is written: the check reads the whole file first.
TEST_F(DecryptToStandardOutput, AFileThatFailsItsCheckGivesNothing) {
    // Changed before the run starts, so its first reading, the check, already meets the changed
    // bytes.
    alterNearItsEnd();
    const CliRun run =
        runMorvaneCli({"decrypt", container, "-o", "-", "--password-stdin"}, PASSWORD);
    EXPECT_EQ(run.status, 4);
    // One segment written ahead of the failed check would show here. Comparing the size keeps a
    // failure from printing the data itself.
    EXPECT_EQ(run.out.size(), 0u);
    EXPECT_EQ(run.err,
              "morvane-cli: “" + container + "”: altered or damaged since it was encrypted\n");
}

// The container is altered once the run has begun to write its data, which
// it does only after the whole check: the run is held at a full pipe while
// its second reading is some segments in. What it wrote is the data's start
// and is said to be incomplete.
TEST_F(DecryptToStandardOutput, AFileChangedBetweenTheReadingsEndsTamperedAndIncomplete) {
    // Held as a running process, because the container has to change between the run's two
    // readings.
    CliProcess cli({"decrypt", container, "-o", "-", "--password-stdin"}, PASSWORD);
    ASSERT_TRUE(cli.started());
    // The first byte on the pipe is the sign that the check has passed. A change made any earlier
    // could fail the check itself, which is the case of the test before.
    ASSERT_TRUE(cli.readOutput(1)) << "the run wrote nothing";
    // This relies on the full pipe: had the run already read past the changed place, it would
    // finish with all of the data.
    alterNearItsEnd();
    // Reading the rest lets the held run go on until it meets the change. The byte read above has
    // to be part of run.out, since the comparison below begins at the data's first byte.
    const CliRun run = cli.finish();
    EXPECT_EQ(run.status, 4);
    // Strictly less, because the segment that holds the changed bytes must not come out.
    ASSERT_LT(run.out.size(), data.size());
    // Compared as a plain bool, so that a mismatch does not print megabytes of binary data.
    EXPECT_TRUE(run.out == data.substr(0, run.out.size()));
    // The number in the message must be the count that the reader really got.
    EXPECT_EQ(
        run.err,
        "morvane-cli: “" + container +
            "”: altered or damaged since it was encrypted\nmorvane-cli: standard output got only " +
            std::to_string(run.out.size()) + " bytes of the data; they are incomplete\n");
}

#ifndef _WIN32
// A reader that goes before the end, as `| head -c` does: the run stops at
// its first write that fails and ends quietly, as a console tool does when
// its reader chose to read no further, with a status that says it did not
// give all of the data.
TEST(DecryptToAReaderThatGoes, EndsQuietlyWithAFailedStatus) {
    TempFolder folder;
    makeContainerSet(folder);
    // The script runs the program as "$0" with its arguments. A pipeline's status is that of its
    // last command, here head, so the script exits with PIPESTATUS[0], the program's own; that
    // array belongs to bash. The data has to exceed what head takes and the pipe still holds, or
    // every write would succeed.
    const CliRun run = CliProcess({"decrypt", folder.file("已加密_b 二.bin"), "-o", "-",
                                   "--password-file", folder.file("key")},
                                  "",
                                  {.shellScript = "\"$0\" \"$@\" | head -c 1000 >/dev/null; exit "
                                                  "\"${PIPESTATUS[0]}\""})
                           .finish();
    // The same status as for the full disk below; the empty error output is what tells the two
    // apart.
    EXPECT_EQ(run.status, 5);
    EXPECT_EQ(run.err, "");
}

// A standard output that takes no more for another reason, a full disk, is
// a failure that is said, with the system's reason.
TEST(DecryptToAFullDisk, SaysItCouldNotWrite) {
    TempFolder folder;
    makeContainerSet(folder);
    // On Linux every write to /dev/full fails for lack of space. There is no pipeline here, so the
    // shell's status is already the program's.
    const CliRun run = CliProcess({"decrypt", folder.file("已加密_b 二.bin"), "-o", "-",
                                   "--password-file", folder.file("key")},
                                  "", {.shellScript = "\"$0\" \"$@\" >/dev/full"})
                           .finish();
    EXPECT_EQ(run.status, 5);
    const std::string failure =
        "morvane-cli: “" + folder.file("已加密_b 二.bin") + "”: cannot write the decrypted file";
    // rfind from position 0 can match only at the start, so this asks whether the error output
    // begins with the message. The system's reason after it is not compared.
    EXPECT_EQ(run.err.rfind(failure, 0), 0u) << run.err;
}
#endif

}  // namespace
