// What a run killed outright left (its process gone, no clean-up run) is
// removed by the next run that writes in the same folder; nothing else is:
// not the file of a process that still runs, not another user's, not a link
// or a folder, not a name that is not quite ours.
#include "platform/stale_temporary_files.h"

#include <gtest/gtest.h>

#include "current_folder.h"
#include "temp_folder.h"

#ifdef _WIN32
#include <windows.h>

#include "platform/unique_handle_win32.h"
#include "started_process_win32.h"
#else
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

// The id of a process that has run and ended.
unsigned long endedProcess() {
#ifdef _WIN32
    std::wstring command = L"cmd.exe /c exit 0";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    if (!startProcess(nullptr, command, FALSE, CREATE_NO_WINDOW, startup, started)) {
        return 0;
    }
    const UniqueKernelHandle process(started.hProcess);
    const UniqueKernelHandle thread(started.hThread);
    WaitForSingleObject(process.get(), INFINITE);
    return started.dwProcessId;
#else
    const pid_t child = fork();
    if (child == 0) _exit(0);
    waitpid(child, nullptr, 0);
    return static_cast<unsigned long>(child);
#endif
}

unsigned long thisProcess() {
#ifdef _WIN32
    return GetCurrentProcessId();
#else
    return static_cast<unsigned long>(getpid());
#endif
}

std::string temporaryName(unsigned long process, int n) {
    return ".morvane-" + std::to_string(process) + "-" + std::to_string(n) + ".tmp";
}

TEST(StaleTemporaryFiles, OnlyOursOfEndedProcessesGo) {
    const unsigned long ended = endedProcess();
    ASSERT_NE(ended, 0u);
    const std::string dead = std::to_string(ended);
    TempFolder folder;
    const struct {
        const char* what;
        std::string name;
        bool removed;
    } files[] = {
        {"of an ended process", temporaryName(ended, 0), true},
        {"another of it", temporaryName(ended, 17), true},
        {"of this process, which runs", temporaryName(thisProcess(), 0), false},
        {"without the dot", "morvane-" + dead + "-0.tmp", false},
        {"with more after it", temporaryName(ended, 1) + ".bak", false},
        {"without its number", ".morvane-" + dead + ".tmp", false},
        {"with a word for the process", ".morvane-x-0.tmp", false},
        {"with no process", ".morvane--0.tmp", false},
        {"the user's own", "plan.txt", false},
    };
    for (const auto& file : files) writeFile(folder.file(file.name), file.what);
    // Named like ours, but a folder: nothing of ours is ever one.
    std::filesystem::create_directory(fsPath(folder.file(temporaryName(ended, 2))));
    // A folder below is another folder.
    std::filesystem::create_directory(fsPath(folder.file("below")));
    writeFile(folder.file("below/" + temporaryName(ended, 3)), "below");

    std::vector<std::string> kept = {temporaryName(ended, 2), "below"};
#ifndef _WIN32
    // Another process that runs: the first, which always does.
    writeFile(folder.file(temporaryName(1, 0)), "of a process that runs");
    kept.push_back(temporaryName(1, 0));
    // A link named like ours is not followed, nor removed.
    std::filesystem::create_symlink("plan.txt", fsPath(folder.file(temporaryName(ended, 4))));
    kept.push_back(temporaryName(ended, 4));
    // Another user's: only root can make one here.
    if (geteuid() == 0) {
        const std::string theirs = folder.file(temporaryName(ended, 5));
        writeFile(theirs, "another user's");
        ASSERT_EQ(chown(theirs.c_str(), 65534, 65534), 0);
        kept.push_back(temporaryName(ended, 5));
    }
#endif
    for (const auto& file : files) {
        if (!file.removed) kept.push_back(file.name);
    }
    std::sort(kept.begin(), kept.end());

    removeStaleTemporaryFiles(folder.file("the output"));
    EXPECT_EQ(folder.names(), kept);
    EXPECT_EQ(readFile(folder.file("plan.txt")), "the user's own");
    EXPECT_EQ(readFile(folder.file("below/" + temporaryName(ended, 3))), "below");
}

// The output of a bare name is written in the current folder, which is
// where what a killed run left beside it is looked for.
TEST(StaleTemporaryFiles, ABareNamesFolderIsTheCurrentOne) {
    const unsigned long ended = endedProcess();
    ASSERT_NE(ended, 0u);
    TempFolder folder;
    writeFile(folder.file(temporaryName(ended, 0)), "left by a killed run");
    const InCurrentFolder current(folder);
    removeStaleTemporaryFiles("plan.xls");
    EXPECT_EQ(folder.names(), std::vector<std::string>{});
}

}  // namespace
