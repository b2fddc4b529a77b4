// A run that refuses any of its files before the password refuses them all:
// its status, 2, says that nothing was written, and each file refused has
// its line. The password comes from a file, so a run that went on would
// write the outputs that were not refused.
#include <gtest/gtest.h>

#include <filesystem>

#include "cli/cli_run.h"
#include "cli/container_set.h"
#include "cli/folder_state.h"

namespace {

struct RefusedSet {
    const char* what;
    std::vector<std::string> arguments;  // "$F" the folder, as in command_cases.h
    std::vector<std::string> existing;   // names that hold "old" before the run
    std::vector<std::string> folders;    // names that are folders before the run
    std::string err;
    // Names that hold a copy of a file before the run: {copy, file}.
    std::vector<std::pair<std::string, std::string>> copies{};
};

std::string exists(const std::string& output) {
    return "morvane-cli: “" + output + "” exists; use --force to replace it\n";
}

std::string noNameToRestore(const std::string& file) {
    return "morvane-cli: “" + file +
           "” has no name to give back: it neither begins with 已加密_ nor ends in .enc\n";
}

// Each run is refused with these lines alone and the status of a run refused
// before any work, and leaves the folder as it was.
void expectRefusedWhole(const std::vector<RefusedSet>& sets) {
    for (const RefusedSet& set : sets) {
        SCOPED_TRACE(set.what);
        TempFolder folder;
        makeContainerSet(folder);
        for (const std::string& name : set.existing) writeFile(folder.file(name), "old");
        for (const std::string& name : set.folders) {
            std::filesystem::create_directory(fsPath(folder.file(name)));
        }
        for (const auto& [copy, file] : set.copies) {
            std::filesystem::copy_file(fsPath(folder.file(file)), fsPath(folder.file(copy)));
        }
        const FolderState before = treeState(folder);
        std::vector<std::string> arguments;
        for (const std::string& argument : set.arguments) {
            arguments.push_back(inFolder(folder, argument));
        }
        const CliRun run = runMorvaneCli(arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, inFolder(folder, set.err));
        EXPECT_EQ(treeState(folder), before);
    }
}

TEST(RefusedSet, AnyFileRefusedBeforeThePasswordRefusesTheWholeSet) {
    const std::vector<RefusedSet> sets = {
        {"one existing output after a sound one",
         commandWith("decrypt", {"$F/已加密_a.txt", "$F/已加密_b 二.bin", "-o", "$F/out"}),
         {"out/已解密_b 二.bin"},
         {},
         exists("$F/out/已解密_b 二.bin")},
        {"one existing output before a sound one",
         commandWith("decrypt", {"$F/已加密_a.txt", "$F/已加密_b 二.bin", "-o", "$F/out"}),
         {"out/已解密_a.txt"},
         {},
         exists("$F/out/已解密_a.txt")},
        {"two existing outputs, each named",
         commandWith("encrypt", {"$F/a.txt", "$F/key", "$F/b 二.bin"}),
         {},
         {},
         exists("$F/已加密_a.txt") + exists("$F/已加密_b 二.bin")},
        {"an output that is a folder, beside outputs that may be replaced",
         commandWith("encrypt", {"$F/a.txt", "$F/plain.txt", "--force"}),
         {},
         {"已加密_plain.txt"},
         "morvane-cli: “$F/已加密_plain.txt” is not a regular file; it is never replaced\n"},
        {"several files with no name to give back, among ones that have",
         commandWith("decrypt", {"$F/已加密_a.txt", "$F/other.bin", "$F/dir.tar.enc",
                                 "$F/tampered.bin", "--restore-names", "-o", "$F/out"}),
         {},
         {},
         noNameToRestore("$F/other.bin") + noNameToRestore("$F/tampered.bin")},
    };
    expectRefusedWhole(sets);
}

std::string temporaryName(const std::string& output) {
    return "morvane-cli: “" + output +
           "” has the form of the temporary files' names (.morvane-PID-N.tmp), which a later run "
           "removes as left over\n";
}

// The sweep of leftovers removes a file named as our temporary files are,
// once the process of its number has ended: no output takes such a name,
// given or given back, with --force or not.
TEST(RefusedSet, NoOutputTakesATemporaryFilesName) {
    const std::vector<RefusedSet> sets = {
        {"-o the name",
         commandWith("encrypt", {"$F/a.txt", "-o", "$F/.morvane-1-0.tmp"}),
         {},
         {},
         temporaryName("$F/.morvane-1-0.tmp")},
        {"-o the name of one there, with --force",
         commandWith("decrypt", {"$F/已加密_a.txt", "-o", "$F/.morvane-1-0.tmp", "--force"}),
         {".morvane-1-0.tmp"},
         {},
         temporaryName("$F/.morvane-1-0.tmp")},
        {"the name given back by --restore-names",
         commandWith("decrypt", {"$F/.morvane-999999-0.tmp.enc", "--restore-names"}),
         {},
         {},
         temporaryName("$F/.morvane-999999-0.tmp"),
         {{".morvane-999999-0.tmp.enc", "已加密_a.txt"}}},
        {"two of a set, each named, beside a sound one",
         commandWith("decrypt", {"$F/已加密_.morvane-7-2.tmp", "$F/已加密_a.txt",
                                 "$F/.morvane-5-1.tmp.enc", "--restore-names", "-o", "$F/out"}),
         {},
         {},
         temporaryName("$F/out/.morvane-7-2.tmp") + temporaryName("$F/out/.morvane-5-1.tmp"),
         {{"已加密_.morvane-7-2.tmp", "已加密_a.txt"}, {".morvane-5-1.tmp.enc", "已加密_a.txt"}}},
#ifdef _WIN32
        {"-o the name in capitals and with a dot at its end, which Windows drops",
         commandWith("encrypt", {"$F/a.txt", "-o", "$F/.MORVANE-1-0.TMP."}),
         {},
         {},
         temporaryName("$F/.MORVANE-1-0.TMP.")},
#endif
    };
    expectRefusedWhole(sets);
}

// Names near that form are the user's own, as the sweep leaves them.
TEST(RefusedSet, NamesNearATemporaryFilesAreOutputsLikeAnyOther) {
    for (const std::string name :
         {".morvane-1-0.tmp.txt", ".morvane-1.tmp", ".morvane-x-0.tmp", "morvane-1-0.tmp"}) {
        SCOPED_TRACE(name);
        TempFolder folder;
        makeSources(folder);
        const CliRun run =
            runMorvaneCli(commandWith("encrypt", {folder.file("a.txt"), "-o", folder.file(name)},
                                      {"--password-file", folder.file("key")}));
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, encryptedLine(folder.file(name)));
    }
}

}  // namespace
