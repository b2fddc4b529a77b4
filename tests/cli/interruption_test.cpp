// A run interrupted while it works (Ctrl+C at the terminal, a terminal that
// is closed, kill's SIGTERM; the console's Ctrl+C on Windows) removes its
// temporary files before it ends: the target and the input are as they were,
// nothing else is left, and the status says the run did not succeed.
#include <gtest/gtest.h>

#include <thread>

#include "cli/cli_run.h"
#include "cli/cli_texts.h"
#include "cli/folder_state.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <sstream>
#include <string>
#endif

namespace {

struct Interruption {
    const char* name;
    int how;  // a signal, or a console event
};

#ifdef _WIN32
const Interruption INTERRUPTIONS[] = {{"CtrlC", CTRL_C_EVENT}};
// What Windows ends a process with on Ctrl+C.
constexpr int INTERRUPTED_STATUS = static_cast<int>(0xC000013A);
#else
// Ctrl+C, kill's default, the terminal closed, and Ctrl+\.
const Interruption INTERRUPTIONS[] = {
    {"SIGINT", SIGINT}, {"SIGTERM", SIGTERM}, {"SIGHUP", SIGHUP}, {"SIGQUIT", SIGQUIT}};
#endif

// Large enough that writing it takes far longer than a poll.
std::string pattern(std::size_t size) {
    std::string text(size, '\0');
    for (std::size_t i = 0; i < size; ++i) text[i] = static_cast<char>(i % 251 + i / 65521);
    return text;
}

std::uintmax_t sizeOf(const std::string& path) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(fsPath(path), error);
    return error ? 0 : size;
}

// The run ended as the interruption ends a process, not through its own exit.
void expectEndedBy(const CliRun& ended, const Interruption& interruption) {
#ifdef _WIN32
    (void)interruption;
    EXPECT_EQ(ended.status, INTERRUPTED_STATUS);
#else
    EXPECT_EQ(ended.status, -1);
    EXPECT_EQ(ended.signal, interruption.how);
#endif
}

// Names the case in test listings.
void PrintTo(const Interruption& interruption, std::ostream* out) {
    *out << interruption.name;
}

class Interrupted : public ::testing::TestWithParam<Interruption> {};

TEST_P(Interrupted, RemovesItsTemporaryFilesAndChangesNothing) {
    TempFolder folder;
    TempFolder elsewhere;
    const std::string input = folder.file("原文.bin");
    const std::string container = folder.file("已加密_原文.bin");
    writeFile(input, pattern(std::size_t{192} << 20));
    {
        const CliRun sealed = runMorvaneCli({"encrypt", input, "--password-stdin"}, PASSWORD);
        ASSERT_EQ(sealed.status, 0) << sealed.err;
    }
    writeFile(folder.file("target.bin"), "the old target");

    const struct {
        const char* what;
        std::vector<std::string> arguments;
        const TempFolder* writing;  // where its temporary file is written
        std::uintmax_t after;       // bytes that file holds when it is interrupted
        CliBuild build;
    } runs[] = {
        {"encrypting, once its temporary file is there: while the key is derived",
         {"encrypt", input, "-o", folder.file("new.bin")},
         &folder,
         0,
         CliBuild::Shipped},
        {"encrypting over a file, with --force",
         {"encrypt", input, "-o", folder.file("target.bin"), "--force"},
         &folder,
         std::uintmax_t{8} << 20,
         CliBuild::Tests},
        {"decrypting into the container's folder",
         {"decrypt", container, "-o", folder.file("opened.bin")},
         &folder,
         std::uintmax_t{8} << 20,
         CliBuild::Tests},
        {"decrypting into another folder",
         {"decrypt", container, "-o", elsewhere.file("opened.bin")},
         &elsewhere,
         std::uintmax_t{8} << 20,
         CliBuild::Tests},
    };
    for (const auto& run : runs) {
        SCOPED_TRACE(run.what);
        const FolderState before = folderState(folder);
        std::vector<std::string> arguments = run.arguments;
        arguments.push_back("--password-stdin");
        CliProcess cli(run.build, arguments, PASSWORD + "\n");
        ASSERT_TRUE(cli.started());
        std::optional<std::string> temporary;
        while (!(temporary = temporaryFile(*run.writing, cli.id())) ||
               sizeOf(*temporary) < run.after) {
            ASSERT_TRUE(cli.running()) << "the run ended before it could be interrupted";
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
#ifndef _WIN32
        // Half a plaintext, maybe: for its owner's eyes only (stat follows
        // the path through /proc to a file that has no name yet).
        struct stat status {};
        ASSERT_EQ(stat(temporary->c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 07777, 0600u);
#endif
        cli.interrupt(GetParam().how);
        const CliRun ended = cli.finish();
        expectEndedBy(ended, GetParam());
        EXPECT_EQ(ended.out, "");
        EXPECT_EQ(ended.err, "");
        EXPECT_EQ(folderState(folder), before);
        EXPECT_EQ(elsewhere.names(), std::vector<std::string>{});
    }
}

// A set interrupted while its second file is at work keeps the first
// file's output, which was done and is whole, and removes the temporary
// file of the second; the third is never begun.
TEST_P(Interrupted, ASetKeepsTheFilesDoneAndRemovesTheOneAtWork) {
    TempFolder folder;
    const std::vector<std::pair<std::string, std::size_t>> inputs = {
        {"1.bin", std::size_t{1} << 20}, {"2.bin", std::size_t{192} << 20}, {"3.bin", 1000}};
    for (const auto& [name, size] : inputs) writeFile(folder.file(name), pattern(size));
    {
        const CliRun sealed = runMorvaneCli({"encrypt", folder.file("1.bin"), folder.file("2.bin"),
                                             folder.file("3.bin"), "--password-stdin"},
                                            PASSWORD);
        ASSERT_EQ(sealed.status, 0) << sealed.err;
    }
    std::filesystem::create_directory(fsPath(folder.file("out")));
    TempFolder elsewhere;

    const struct {
        const char* what;
        std::string command;
        std::string prefix;    // of the files it is given
        std::string doneName;  // of the first file's output
    } runs[] = {
        {"encrypting", "encrypt", "", "已加密_1.bin"},
        {"decrypting", "decrypt", "已加密_", "已解密_1.bin"},
    };
    for (const auto& run : runs) {
        SCOPED_TRACE(run.what);
        const std::string done = elsewhere.file(run.doneName);
        const FolderState before = folderState(folder);
        std::vector<std::string> arguments = {run.command};
        for (const auto& [name, size] : inputs) arguments.push_back(folder.file(run.prefix + name));
        arguments.insert(arguments.end(), {"-o", elsewhere.file(""), "--password-stdin"});
        CliProcess cli(arguments, PASSWORD + "\n");
        ASSERT_TRUE(cli.started());
        // The first output in place, and the second's temporary file begun.
        while (!std::filesystem::exists(fsPath(done)) || !temporaryFile(elsewhere, cli.id())) {
            ASSERT_TRUE(cli.running()) << "the run ended before it could be interrupted";
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        cli.interrupt(GetParam().how);
        const CliRun ended = cli.finish();
        expectEndedBy(ended, GetParam());
        EXPECT_EQ(ended.err, "");
        EXPECT_EQ(folderState(folder), before);
        EXPECT_EQ(elsewhere.names(), std::vector<std::string>{run.doneName});
        if (run.command == "decrypt") {
            EXPECT_TRUE(readFile(done) == pattern(inputs[0].second));
        } else {
            const CliRun verified = runMorvaneCli({"verify", done, "--password-stdin"}, PASSWORD);
            EXPECT_EQ(verified.status, 0) << verified.err;
        }
        std::filesystem::remove(fsPath(done));
    }
}

#ifndef _WIN32
// The other signals that end a process unless it catches them, which
// scripts, timeout(1) and supervisors send: each removes the temporary file
// as the others do, here while the key is derived.
TEST(InterruptedByAnotherSignal, RemovesItsTemporaryFileAndEndsByIt) {
    TempFolder folder;
    const std::string input = folder.file("原文.bin");
    writeFile(input, pattern(std::size_t{1} << 20));
    for (const Interruption& interruption :
         {Interruption{"SIGUSR1", SIGUSR1}, Interruption{"SIGUSR2", SIGUSR2},
          Interruption{"SIGALRM", SIGALRM}, Interruption{"SIGVTALRM", SIGVTALRM},
          Interruption{"SIGPROF", SIGPROF}}) {
        SCOPED_TRACE(interruption.name);
        const FolderState before = folderState(folder);
        CliProcess cli(CliBuild::Shipped,
                       {"encrypt", input, "-o", folder.file("new.bin"), "--password-stdin"},
                       PASSWORD + "\n");
        ASSERT_TRUE(cli.started());
        while (!temporaryFile(folder, cli.id())) {
            ASSERT_TRUE(cli.running()) << "the run ended before it could be interrupted";
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        cli.interrupt(interruption.how);
        const CliRun ended = cli.finish();
        expectEndedBy(ended, interruption);
        EXPECT_EQ(ended.err, "");
        EXPECT_EQ(folderState(folder), before);
    }
}

// A signal that the run was started ignoring (nohup, trap '' HUP) ends
// nothing: the run goes on to its end, its output whole.
TEST(IgnoredAtStart, ASignalIgnoredWhenTheRunBeganLeavesItToFinish) {
    TempFolder folder;
    const std::string input = folder.file("原文.bin");
    const std::string data = pattern(std::size_t{64} << 20);
    writeFile(input, data);
    const std::string output = folder.file("new.bin");
    for (const auto& [name, number] :
         {std::pair{"HUP", SIGHUP}, std::pair{"TERM", SIGTERM}, std::pair{"USR1", SIGUSR1}}) {
        SCOPED_TRACE(name);
        std::filesystem::remove(fsPath(output));
        CliProcess cli({"encrypt", input, "-o", output, "--password-stdin"}, PASSWORD + "\n",
                       {.shellScript = std::string("trap '' ") + name + "; exec \"$0\" \"$@\""});
        ASSERT_TRUE(cli.started());
        std::optional<std::string> temporary;
        while (!(temporary = temporaryFile(folder, cli.id())) ||
               sizeOf(*temporary) < (std::uintmax_t{8} << 20)) {
            ASSERT_TRUE(cli.running()) << "the run ended before the signal";
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        cli.interrupt(number);
        const CliRun ended = cli.finish();
        EXPECT_EQ(ended.signal, 0);
        EXPECT_EQ(ended.status, 0) << ended.err;
        EXPECT_EQ(ended.out, encryptedLine(output));
    }
}

// The CPU time the process has had so far, in clock ticks.
long cpuTicksOf(unsigned long process) {
    std::ifstream stat("/proc/" + std::to_string(process) + "/stat");
    std::string line;
    std::getline(stat, line);
    // After the name, in parentheses and maybe with spaces in it: the
    // state, the third field, up to the user and system times, the 14th
    // and 15th.
    std::istringstream fields(line.substr(line.rfind(')') + 1));
    std::string skipped;
    for (int field = 3; field < 14; ++field) fields >> skipped;
    long user = 0;
    long system = 0;
    fields >> user >> system;
    return user + system;
}

// Another program that may write in the folder has renamed the run's
// temporary file away and put a file of its own under its name, while the
// key is derived: the interruption leaves that file alone. (A file that
// replaces one has a temporary name from the start.)
TEST(InterruptedAfterASwap, LeavesAFilePutUnderTheTemporaryNameAsItWas) {
    TempFolder folder;
    const std::string input = folder.file("原文.bin");
    writeFile(input, pattern(std::size_t{1} << 20));
    writeFile(folder.file("old.bin"), "the old target");
    CliProcess cli(CliBuild::Shipped,
                   {"encrypt", input, "-o", folder.file("old.bin"), "--force", "--password-stdin"},
                   PASSWORD + "\n");
    ASSERT_TRUE(cli.started());
    std::optional<std::string> temporary;
    while (!(temporary = temporaryFile(folder, cli.id()))) {
        ASSERT_TRUE(cli.running()) << "the run ended before it could be interrupted";
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Until the run has the file it made in hand, a few instructions after
    // it appears, an interruption goes by its name alone. It has it once it
    // has had two clock ticks of CPU time since, the first of the key's
    // derivation, which takes tens of them: a time waited instead may pass
    // on a busy machine with the run not yet there.
    const long ticksWhenItAppeared = cpuTicksOf(cli.id());
    while (cpuTicksOf(cli.id()) < ticksWhenItAppeared + 2) {
        ASSERT_TRUE(cli.running()) << "the run ended before it could be interrupted";
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::filesystem::rename(fsPath(*temporary), fsPath(folder.file("moved away")));
    writeFile(*temporary, "another program's");
    const FolderEntry before = folderEntry(*temporary);
    cli.interrupt(SIGINT);
    const CliRun ended = cli.finish();
    EXPECT_EQ(ended.signal, SIGINT);
    EXPECT_EQ(folderEntry(*temporary), before);
    EXPECT_EQ(readFile(folder.file("old.bin")), "the old target");
    EXPECT_EQ(folder.names().size(), 4u);
}
#endif

INSTANTIATE_TEST_SUITE_P(Each, Interrupted, ::testing::ValuesIn(INTERRUPTIONS),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
