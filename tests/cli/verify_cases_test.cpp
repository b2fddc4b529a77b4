// morvane-cli verify: the whole check of decryption, one line for each sound
// file and the decryption's message for each other, and nothing written
// anywhere.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "cli/command_cases.h"
#include "cli/container_set.h"

namespace {

std::string sound(const std::string& file) {
    return verifiedLine(file);
}

std::vector<std::string> with(std::vector<std::string> arguments,
                              const std::vector<std::string>& more = KEY) {
    return commandWith("verify", std::move(arguments), more);
}

std::string summary(int files, int sound, int failed) {
    return "morvane-cli: verified " + std::to_string(files) + " files: " + std::to_string(sound) +
           " sound, " + std::to_string(failed) + " failed\n";
}

// No case writes anything: every one leaves the folder as it was.
TEST(VerifyCases, EachAsItsTableSays) {
    expectCases(
        {
            {"one sound file",
             with({"$F/已加密_b 二.bin"}),
             "",
             {},
             0,
             sound("$F/已加密_b 二.bin"),
             "",
             {}},
            {"several sound files, and their count",
             with({"$F/已加密_a.txt", "$F/已加密_b 二.bin"}),
             "",
             {},
             0,
             sound("$F/已加密_a.txt") + sound("$F/已加密_b 二.bin"),
             summary(2, 2, 0),
             {}},
            {"quiet: several sound files say nothing",
             with({"$F/已加密_a.txt", "$F/已加密_b 二.bin", "--quiet"}),
             "",
             {},
             0,
             "",
             "",
             {}},
            {"quiet: only what failed",
             with({"$F/已加密_a.txt", "$F/tampered.bin", "-q"}),
             "",
             {},
             4,
             "",
             "morvane-cli: “$F/tampered.bin”: altered or damaged since it was encrypted\n",
             {}},
            {"a set in which each failure has its message",
             with({"$F/tampered.bin", "$F/已加密_a.txt", "$F/other.bin", "$F/plain.txt",
                   "$F/gone.bin", "$F/out", "$F/已加密_b 二.bin"}),
             "",
             {},
             4,
             sound("$F/已加密_a.txt") + sound("$F/已加密_b 二.bin"),
             // What the header tells, or the lack of a file, before the password.
             "morvane-cli: “$F/plain.txt”: not a file that Morvane encrypted\n"
             "morvane-cli: “$F/gone.bin”: cannot open the encrypted file $NOENT\n"
             "morvane-cli: “$F/out” is a folder, not an encrypted file\n"
             "morvane-cli: “$F/tampered.bin”: altered or damaged since it was encrypted\n"
             "morvane-cli: “$F/other.bin”: wrong password\n"
             "morvane-cli: “$F/other.bin”: the same password opened another file of this run: "
             "this file's header may be damaged instead\n" +
                 summary(7, 2, 5),
             {}},
            {"no file to check: no password is asked for",
             with({"$F/plain.txt", "$F/gone.bin"}, {}),
             "",
             {},
             4,
             "",
             "morvane-cli: “$F/plain.txt”: not a file that Morvane encrypted\n"
             "morvane-cli: “$F/gone.bin”: cannot open the encrypted file $NOENT\n" +
                 summary(2, 0, 2),
             {}},
            {"one file that fails names it",
             with({"$F/tampered.bin"}),
             "",
             {},
             4,
             "",
             "morvane-cli: “$F/tampered.bin”: altered or damaged since it was encrypted\n",
             {}},
            {"a wrong password, asked once for all",
             with({"$F/已加密_a.txt", "$F/已加密_b 二.bin"}, {"--password-stdin"}),
             "wrong\n",
             {},
             3,
             "",
             "morvane-cli: “$F/已加密_a.txt”: wrong password\n"
             "morvane-cli: “$F/已加密_b 二.bin”: wrong password\n" +
                 summary(2, 0, 2),
             {}},
            {"an empty password",
             with({"$F/已加密_a.txt"}, {"--password-stdin"}),
             "\n",
             {},
             2,
             "",
             "morvane-cli: the password is empty\n",
             {}},
            {"from standard input",
             with({"-"}),
             "",
             {},
             2,
             "",
             "morvane-cli: verify cannot read standard input: a container is checked from a "
             "file, as decrypt reads it\n",
             {}},
        },
        makeContainerSet, [](const std::string&, const std::string&) { return true; });
}

// Watched while it runs: no file of the run's shows in the container's
// folder, nor in the current one, at any time.
TEST(Verify, WritesNothingWhileItReads) {
    TempFolder folder;
    const std::string input = folder.file("large.bin");
    const std::string container = folder.file("large.enc");
    writeFile(input, someBytes(std::size_t{64} << 20));
    ASSERT_EQ(encryptFile(input, container, PASSWORD).boxes().back(),
              successBox("加密", container));
    const std::set<std::string> before = namesWithin(folder);
    const std::filesystem::path current = std::filesystem::current_path();
    const auto currentNames = [&] {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(current)) {
            names.insert(entry.path().filename().string());
        }
        return names;
    };
    const std::set<std::string> currentBefore = currentNames();

    CliProcess cli({"verify", container, "--password-stdin"}, PASSWORD);
    ASSERT_TRUE(cli.started());
    std::set<std::string> seen = before, seenCurrent = currentBefore;
    while (cli.running()) {
        for (const std::string& name : namesWithin(folder)) seen.insert(name);
        for (const std::string& name : currentNames()) seenCurrent.insert(name);
    }
    const CliRun run = cli.finish();
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, sound(container));
    EXPECT_EQ(seen, before);
    EXPECT_EQ(seenCurrent, currentBefore);
}

}  // namespace
