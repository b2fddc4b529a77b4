// A target that appears while a run works, as when a second run writes the
// same output, is not replaced unless the run was told to replace what was
// there when it asked: the run fails, and the file that appeared is kept
// whole. What was there is checked once more after the password, before
// the key derivation, and at the end the rename refuses a name taken.
#include <gtest/gtest.h>

#include <thread>

#include "cli/cli_run.h"
#include "cli/cli_texts.h"
#include "cli/folder_state.h"

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>

#include "cli/password_pipe_posix.h"
#endif

namespace {

enum class Appearing { File, Folder, DanglingLink };

void makeAppear(Appearing what, const std::string& path) {
    switch (what) {
        case Appearing::File:
            writeFile(path, "written meanwhile");
            break;
        case Appearing::Folder:
            std::filesystem::create_directory(fsPath(path));
            break;
        case Appearing::DanglingLink:
            std::filesystem::create_symlink("nowhere", fsPath(path));
            break;
    }
}

class AppearingTarget : public ::testing::Test {
  protected:
    void SetUp() override {
        writeFile(input, "the plan");
        const CliRun sealed =
            runMorvaneCli({"encrypt", input, "-o", container, "--password-stdin"}, PASSWORD);
        ASSERT_EQ(sealed.status, 0) << sealed.err;
    }

    TempFolder folder;
    const std::string input = folder.file("plan.txt");
    const std::string container = folder.file("plan.enc");
    const std::string target = folder.file("target");
};

// Once the key is being derived, after the checks: only the rename can
// refuse it, which it does whatever --force said about a target that was
// not there.
TEST_F(AppearingTarget, WhileAnEncryptionDerivesTheKeyItIsKept) {
    const struct {
        const char* what;
        Appearing appearing;
        bool force;
    } cases[] = {
        {"a file", Appearing::File, false},
        {"a file, with --force", Appearing::File, true},
        {"a folder", Appearing::Folder, false},
#ifndef _WIN32
        {"a dangling link", Appearing::DanglingLink, false},
#endif
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> arguments = {"encrypt", input, "-o", target, "--password-stdin"};
        if (c.force) arguments.push_back("--force");
        FolderState expected = folderState(folder);
        CliProcess cli(CliBuild::Shipped, arguments, PASSWORD);
        ASSERT_TRUE(cli.started());
        while (!temporaryFile(folder, cli.id())) {
            ASSERT_TRUE(cli.running()) << "the run ended before its output was there";
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        makeAppear(c.appearing, target);
        expected["target"] = folderEntry(target);
        const CliRun run = cli.finish();
        EXPECT_EQ(run.status, 5);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(
            run.err.rfind("morvane-cli: “" + target + "”: cannot write the encrypted file", 0), 0u)
            << run.err;
        EXPECT_EQ(folderState(folder), expected);
        std::filesystem::remove(fsPath(target));
    }
}

#ifndef _WIN32

// The password comes through a pipe, which the run opens once it has
// checked its target the first time: the target appears in between, and
// the second look, before the key derivation, finds it.
TEST_F(AppearingTarget, BeforeADecryptionDerivesTheKeyItIsFoundAndKept) {
    for (const Appearing appearing : {Appearing::File, Appearing::DanglingLink}) {
        SCOPED_TRACE(appearing == Appearing::File ? "a file" : "a dangling link");
        const std::string pipe = folder.file("password pipe");
        ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
        FolderState expected = folderState(folder);
        CliProcess cli({"decrypt", container, "-o", target, "--password-file", pipe}, "");
        ASSERT_TRUE(cli.started());
        // The run waits for its password past its first look at the target.
        const int writer = openedOnceTheRunWaits(cli, pipe);
        ASSERT_GE(writer, 0) << "the run ended before it read its password";
        makeAppear(appearing, target);
        expected["target"] = folderEntry(target);
        ASSERT_TRUE(givePassword(writer, PASSWORD));
        const CliRun run = cli.finish();
        EXPECT_EQ(run.status, 5);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "morvane-cli: “" + target + "” exists; use --force to replace it\n");
        EXPECT_EQ(folderState(folder), expected);
        std::filesystem::remove(fsPath(target));
        std::filesystem::remove(fsPath(pipe));
    }
}

#endif

}  // namespace
