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
};

std::string exists(const std::string& output) {
    return "morvane-cli: “" + output + "” exists; use --force to replace it\n";
}

std::string noNameToRestore(const std::string& file) {
    return "morvane-cli: “" + file +
           "” has no name to give back: it neither begins with 已加密_ nor ends in .enc\n";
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
                                 "$F/plain.txt", "--restore-names", "-o", "$F/out"}),
         {},
         {},
         noNameToRestore("$F/other.bin") + noNameToRestore("$F/plain.txt")},
    };
    for (const RefusedSet& set : sets) {
        SCOPED_TRACE(set.what);
        TempFolder folder;
        makeContainerSet(folder);
        for (const std::string& name : set.existing) writeFile(folder.file(name), "old");
        for (const std::string& name : set.folders) {
            std::filesystem::create_directory(fsPath(folder.file(name)));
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

}  // namespace
