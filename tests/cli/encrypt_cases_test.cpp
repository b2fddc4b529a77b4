// morvane-cli encrypt, one file or several, from a file or a pipe: where each
// output goes, what is refused before the password is asked, and a set in
// which some files fail while the others are done.
#include <gtest/gtest.h>

#include "cli/command_cases.h"
#include "container_header.h"
#include "operations/operation_runs.h"

namespace {

// Decrypted through the operations, the container gives the source back.
bool seals(const std::string& container, const std::string& sourceBytes) {
    TempFolder opened;
    const std::string output = opened.file("opened");
    const ScriptedFormPort port = decryptFile(container, output, PASSWORD);
    return !port.boxes().empty() && port.boxes().back() == successBox("解密", output) &&
           readFile(output) == sourceBytes;
}

// How tar is told to write to standard output, in the command that seals a
// folder.
#ifdef _WIN32
constexpr char TAR[] = "tar cf -";
#else
constexpr char TAR[] = "tar c";
#endif

std::vector<std::string> with(std::vector<std::string> arguments,
                              const std::vector<std::string>& more = KEY) {
    return commandWith("encrypt", std::move(arguments), more);
}

// Cases that would need the password and have no way to it are refused
// before it is asked for: asked, they would say there is no terminal.
TEST(EncryptCases, EachAsItsTableSays) {
    const std::string severalNeedAFolder =
        ": with several files, -o names the folder they go into\n";
    expectCases(
        {
            {"several files, each beside its input",
             with({"$F/a.txt", "$F/b 二.bin"}),
             "",
             {},
             0,
             encryptedLine("$F/已加密_a.txt") + encryptedLine("$F/已加密_b 二.bin"),
             "",
             {{"已加密_a.txt", "a.txt"}, {"已加密_b 二.bin", "b 二.bin"}}},
            {"several files into the folder -o names",
             with({"$F/a.txt", "$F/b 二.bin", "-o", "$F/out"}),
             "",
             {},
             0,
             encryptedLine("$F/out/已加密_a.txt") + encryptedLine("$F/out/已加密_b 二.bin"),
             "",
             {{"out/已加密_a.txt", "a.txt"}, {"out/已加密_b 二.bin", "b 二.bin"}}},
            {"several files named with a suffix, each beside its input",
             with({"$F/a.txt", "$F/b 二.bin", "--suffix"}),
             "",
             {},
             0,
             encryptedLine("$F/a.txt.enc") + encryptedLine("$F/b 二.bin.enc"),
             "",
             {{"a.txt.enc", "a.txt"}, {"b 二.bin.enc", "b 二.bin"}}},
            {"one file named with a suffix, into the folder -o names",
             with({"$F/a.txt", "-o", "$F/out", "--suffix"}),
             "",
             {},
             0,
             encryptedLine("$F/out/a.txt.enc"),
             "",
             {{"out/a.txt.enc", "a.txt"}}},
            {"a suffix and an -o that is no folder",
             with({"$F/a.txt", "-o", "$F/a.enc", "--suffix"}, {}),
             "",
             {},
             2,
             "",
             "morvane-cli: the folder “$F/a.enc” does not exist: with --suffix, -o names the "
             "folder the outputs go into\n",
             {}},
            {"one file into the existing folder -o names",
             with({"$F/a.txt", "--output=$F/out"}),
             "",
             {},
             0,
             encryptedLine("$F/out/已加密_a.txt"),
             "",
             {{"out/已加密_a.txt", "a.txt"}}},
            {"one file into -o DIR/",
             with({"$F/a.txt", "-o", "$F/out/"}),
             "",
             {},
             0,
             encryptedLine("$F/out/已加密_a.txt"),
             "",
             {{"out/已加密_a.txt", "a.txt"}}},
            {"one file to the file -o names, the options as --name=value",
             with({"$F/a.txt", "--output=$F/out/x.enc"}, {"--password-file=$F/key", "--threads=2"}),
             "",
             {},
             0,
             encryptedLine("$F/out/x.enc"),
             "",
             {{"out/x.enc", "a.txt"}}},
            {"quiet: a success says nothing",
             with({"$F/a.txt", "$F/b 二.bin", "-q"}),
             "",
             {},
             0,
             "",
             "",
             {{"已加密_a.txt", "a.txt"}, {"已加密_b 二.bin", "b 二.bin"}}},
            {"several files and an -o that does not exist",
             with({"$F/a.txt", "$F/b 二.bin", "-o", "$F/out/x.enc"}, {}),
             "",
             {},
             2,
             "",
             "morvane-cli: the folder “$F/out/x.enc” does not exist" + severalNeedAFolder,
             {}},
            {"several files and an -o that is a file",
             with({"$F/a.txt", "$F/b 二.bin", "-o", "$F/out/x.enc"}, {}),
             "",
             {"out/x.enc"},
             2,
             "",
             "morvane-cli: “$F/out/x.enc” is not a folder" + severalNeedAFolder,
             {}},
            {"one file into a DIR/ that does not exist",
             with({"$F/a.txt", "-o", "$F/nowhere/"}, {}),
             "",
             {},
             2,
             "",
             "morvane-cli: the folder “$F/nowhere/” does not exist\n",
             {}},
            {"one file into a DIR/ that is a file",
             with({"$F/a.txt", "-o", "$F/b 二.bin/"}, {}),
             "",
             {},
             2,
             "",
             "morvane-cli: “$F/b 二.bin/” is not a folder\n",
             {}},
            {"one file to a file in a folder that does not exist",
             with({"$F/a.txt", "-o", "$F/nowhere/x.enc"}, {}),
             "",
             {},
             2,
             "",
             "morvane-cli: the folder “$F/nowhere/” of “$F/nowhere/x.enc” does not exist\n",
             {}},
            {"one file to a file in a folder that is a file",
             with({"$F/a.txt", "-o", "$F/b 二.bin/x.enc"}, {}),
             "",
             {},
             2,
             "",
             "morvane-cli: “$F/b 二.bin/” is not a folder\n",
             {}},
            {"one file twice",
             with({"$F/a.txt", "$F/a.txt"}, {}),
             "",
             {},
             2,
             "",
             "morvane-cli: “$F/a.txt” and “$F/a.txt” would both be written to “$F/已加密_a.txt”\n",
             {}},
            {"a set in which one fails, a missing file, and the others are done",
             with({"$F/gone.txt", "$F/a.txt", "$F/b 二.bin"}),
             "",
             {},
             5,
             encryptedLine("$F/已加密_a.txt") + encryptedLine("$F/已加密_b 二.bin"),
             "morvane-cli: “$F/gone.txt”: no such file\n",
             {{"已加密_a.txt", "a.txt"}, {"已加密_b 二.bin", "b 二.bin"}}},
            {"a set with a missing file and an output that exists, refused whole",
             with({"$F/gone.txt", "$F/a.txt", "$F/b 二.bin"}),
             "",
             {"已加密_b 二.bin"},
             2,
             "",
             "morvane-cli: “$F/gone.txt”: no such file\n"
             "morvane-cli: “$F/已加密_b 二.bin” exists; use --force to replace it\n",
             {}},
            {"a folder fails before the password is asked for, with the command that seals it",
             with({"$F/out/", "$F/a.txt"}, {}),
             "",
             {},
             2,
             "",
             "morvane-cli: “$F/out/” is a folder, and encrypt seals files; to seal it as one "
             "file: " +
                 std::string(TAR) +
                 " $F/out | morvane-cli encrypt - -o $F/out.tar.enc\n"
                 "morvane-cli: no terminal to ask for the password on; use --password-file PATH or "
                 "--password-stdin\n",
             {}},
            {"only inputs that fail at once: no password is asked for",
             with({"$F/gone.txt", "$F/out"}, {}),
             "",
             {},
             5,
             "",
             "morvane-cli: “$F/gone.txt”: no such file\n"
             "morvane-cli: “$F/out” is a folder, and encrypt seals files; to seal it as one "
             "file: " +
                 std::string(TAR) + " $F/out | morvane-cli encrypt - -o $F/out.tar.enc\n",
             {}},
            {"a set whose every output exists",
             with({"$F/a.txt", "$F/b 二.bin"}, {}),
             "",
             {"已加密_a.txt", "已加密_b 二.bin"},
             2,
             "",
             "morvane-cli: “$F/已加密_a.txt” exists; use --force to replace it\n"
             "morvane-cli: “$F/已加密_b 二.bin” exists; use --force to replace it\n",
             {}},
            {"with --force, every output that exists",
             with({"$F/a.txt", "$F/b 二.bin", "--force"}),
             "",
             {"已加密_a.txt", "已加密_b 二.bin"},
             0,
             encryptedLine("$F/已加密_a.txt") + encryptedLine("$F/已加密_b 二.bin"),
             "",
             {{"已加密_a.txt", "a.txt"}, {"已加密_b 二.bin", "b 二.bin"}}},
            {"from standard input, read to its end",
             with({"-", "-o", "$F/piped.enc"}),
             someBytes(2'500'000),
             {},
             0,
             encryptedLine("$F/piped.enc"),
             "",
             {{"piped.enc", "-"}}},
            {"from standard input that is empty",
             with({"-", "-o", "$F/piped.enc"}),
             "",
             {},
             0,
             encryptedLine("$F/piped.enc"),
             "",
             {{"piped.enc", "-"}}},
            {"from standard input over a file, without --force",
             with({"-", "-o", "$F/piped.enc"}),
             "data",
             {"piped.enc"},
             2,
             "",
             "morvane-cli: “$F/piped.enc” exists; use --force to replace it\n",
             {}},
            {"to standard output",
             with({"$F/a.txt", "-o", "-"}, {}),
             "",
             {},
             2,
             "",
             "morvane-cli: encrypt cannot write to standard output: a container's first "
             "segment is written last, in its place at the start, so the output must be a "
             "file\n",
             {}},
            {"standard input without -o",
             with({"-"}),
             "data",
             {},
             2,
             "",
             "morvane-cli: encrypt - needs -o OUT, the file to write: data from standard input "
             "has no name to put an output beside\n",
             {}},
            {"standard input into -o DIR/",
             with({"-", "-o", "$F/out/"}),
             "data",
             {},
             2,
             "",
             "morvane-cli: encrypt - needs -o OUT, the file to write: data from standard input "
             "has no name to put an output beside\n",
             {}},
            {"standard input into -o DIR, a folder that is there",
             with({"-", "-o", "$F/out"}),
             "data",
             {},
             2,
             "",
             "morvane-cli: encrypt - needs -o OUT, the file to write: data from standard input "
             "has no name to put an output beside\n",
             {}},
            {"standard input with the password on standard input",
             with({"-", "-o", "$F/x.enc"}, {"--password-stdin"}),
             PASSWORD + "\ndata",
             {},
             2,
             "",
             "morvane-cli: standard input holds the data, so it cannot hold the password: leave "
             "out --password-stdin to type it on the terminal, or take it from --password-file "
             "PATH\n",
             {}},
            {"standard input with the password asked for, and no terminal to ask on",
             with({"-", "-o", "$F/x.enc"}, {}),
             "data",
             {},
             2,
             "",
             "morvane-cli: no terminal to ask for the password on, and standard input holds the "
             "data: take the password from --password-file PATH\n",
             {}},
            {"standard input among several files",
             with({"-", "$F/a.txt", "-o", "$F/out"}),
             "data",
             {},
             2,
             "",
             "morvane-cli: standard input (-) can only be the one FILE of a run\n",
             {}},
        },
        makeSources, seals);
}

// Each file is sealed under its own salt and nonce prefix, so its own keys,
// though the password was given once.
TEST(EncryptCases, EveryFileOfASetHasASaltAndANoncePrefixOfItsOwn) {
    TempFolder folder;
    const std::vector<std::string> names = {"1.txt", "2.txt", "3.txt"};
    std::vector<std::string> arguments = {"encrypt", "--password-stdin"};
    for (const std::string& name : names) {
        writeFile(folder.file(name), "the same bytes");
        arguments.push_back(folder.file(name));
    }
    const CliRun run = runMorvaneCli(arguments, PASSWORD);
    ASSERT_EQ(run.status, 0) << run.err;
    std::set<std::string> salts, prefixes;
    for (const std::string& name : names) {
        const std::optional<ContainerHeader> header =
            containerHeader(readFile(folder.file("已加密_" + name)));
        ASSERT_TRUE(header) << name;
        salts.insert(header->salt);
        prefixes.insert(header->noncePrefix);
    }
    EXPECT_EQ(salts.size(), names.size());
    EXPECT_EQ(prefixes.size(), names.size());
}

}  // namespace
