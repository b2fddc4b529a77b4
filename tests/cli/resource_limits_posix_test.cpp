// morvane-cli under the limits a user or a service manager may set: too
// little memory, a file size limit below the output, too few file
// descriptors. AddressSanitizer's own reservations take more address space
// than any cap here allows, so the sanitized build leaves out the caps on
// memory. Each run fails with the operation's own read or
// write message, with the system's reason where it has one, never a crash nor
// a verdict on the file; the target and the input are as they were and no
// temporary file is left.
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <set>
#include <thread>

#include "cli/cli_run.h"
#include "cli/cli_texts.h"
#include "cli/command_cases.h"
#include "cli/folder_state.h"
#include "cli/password_pipe_posix.h"

namespace {

constexpr rlim_t MIB = rlim_t{1} << 20;

// The lowest limit that leaves the run room for one more file once it has
// closed `closing`: new files take the lowest free number, and the limit is
// on that number.
rlim_t roomForOneMore(unsigned long process, const std::string& closing) {
    std::set<rlim_t> open;
    for (const auto& entry :
         std::filesystem::directory_iterator("/proc/" + std::to_string(process) + "/fd")) {
        std::error_code unreadable;
        if (std::filesystem::read_symlink(entry.path(), unreadable) == fsPath(closing)) continue;
        open.insert(std::stoul(entry.path().filename().string()));
    }
    rlim_t free = 0;
    for (bool first = true;; ++free) {
        if (open.count(free)) continue;
        if (!first) return free;
        first = false;
    }
}

TEST(ResourceLimits, EachFailureIsTheOperationsOwnAndChangesNothing) {
    TempFolder folder;
    const std::string input = folder.file("plan.bin");
    const std::string container = folder.file("plan.enc");
    const std::string target = folder.file("target");
    writeFile(input, someBytes(2'500'000));
    {
        const CliRun sealed =
            runMorvaneCli({"encrypt", input, "-o", container, "--password-stdin"}, PASSWORD);
        ASSERT_EQ(sealed.status, 0) << sealed.err;
    }
    writeFile(target, "the old target");

    const struct {
        const char* what;
        int resource;
        rlim_t limit;
        // Set once the run waits for its password, rather than before it
        // starts: the program loader needs descriptors of its own. The
        // descriptors' is found from what the run has open then.
        bool onceStarted;
        std::string encryptMessage;
        std::string decryptMessage;
    } cases[] = {
        // Past the limit a write fails, rather than the process ending.
        {"a file size limit below the output", RLIMIT_FSIZE, 1 * MIB, false,
         "cannot write the encrypted file" + systemReason(EFBIG, 0),
         "cannot write the decrypted file" + systemReason(EFBIG, 0)},
        // Room for the input, once the password is read, and no more.
        {"no descriptor for the output", RLIMIT_NOFILE, 0, true,
         "cannot write the encrypted file" + systemReason(EMFILE, 0),
         "cannot write the decrypted file" + systemReason(EMFILE, 0)},
    };
    const std::string pipe = folder.file("password pipe");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    for (const auto& c : cases) {
        for (const auto& [command, file, message] :
             {std::tuple{"encrypt", input, c.encryptMessage},
              std::tuple{"decrypt", container, c.decryptMessage}}) {
            SCOPED_TRACE(std::string(command) + ", " + c.what);
            const FolderState before = folderState(folder);
            ProcessSetup setup;
            if (!c.onceStarted) setup.limits = {{c.resource, c.limit}};
            CliProcess cli({command, file, "-o", target, "--force", "--password-file", pipe}, "",
                           setup);
            ASSERT_TRUE(cli.started());
            // A writer's open that does not wait succeeds once the run waits
            // in its open of the pipe.
            const int writer = openedOnceTheRunWaits(cli, pipe);
            ASSERT_GE(writer, 0) << "the run ended before it read its password";
            if (c.onceStarted) {
                const rlim_t value = roomForOneMore(cli.id(), pipe);
                const rlimit limit{value, value};
                ASSERT_EQ(prlimit(static_cast<pid_t>(cli.id()),
                                  static_cast<__rlimit_resource>(c.resource), &limit, nullptr),
                          0);
            }
            ASSERT_TRUE(givePassword(writer, PASSWORD));
            const CliRun run = cli.finish();
            EXPECT_EQ(run.status, 5);
            EXPECT_EQ(run.signal, 0);
            EXPECT_EQ(run.out, "");
            // The output is the file that could not be written.
            EXPECT_EQ(run.err, "morvane-cli: “" + target + "”: " + message + "\n");
            EXPECT_EQ(folderState(folder), before);
        }
    }
}

// In a set, the line of an output that could not be written names the
// input it was made from before it: outputs in a folder may be named alike,
// and the user has to know which of the set it was.
TEST(ResourceLimits, ASetNamesTheInputOfAnOutputNotWritten) {
    TempFolder folder;
    writeFile(folder.file("small.txt"), "a small file");
    writeFile(folder.file("large.bin"), someBytes(2'500'000));
    writeFile(folder.file("key"), PASSWORD + "\n");
    std::filesystem::create_directory(fsPath(folder.file("sealed")));
    std::filesystem::create_directory(fsPath(folder.file("back")));
    {
        const CliRun sealed =
            runMorvaneCli({"encrypt", folder.file("large.bin"), "-o",
                           folder.file("sealed/whole.enc"), "--password-file", folder.file("key")});
        ASSERT_EQ(sealed.status, 0) << sealed.err;
    }
    {
        const CliRun sealed =
            runMorvaneCli({"encrypt", folder.file("small.txt"), "-o",
                           folder.file("sealed/small.enc"), "--password-file", folder.file("key")});
        ASSERT_EQ(sealed.status, 0) << sealed.err;
    }
    const struct {
        const char* command;
        std::vector<std::string> files;
        std::string out;
        std::string err;
    } cases[] = {
        {"encrypt",
         {"small.txt", "large.bin"},
         "sealed/已加密_small.txt",
         "“$F/large.bin” → “$F/sealed/已加密_large.bin”: cannot write the encrypted file"},
        {"decrypt",
         {"sealed/small.enc", "sealed/whole.enc"},
         "back/已解密_small.enc",
         "“$F/sealed/whole.enc” → “$F/back/已解密_whole.enc”: cannot write the decrypted file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        std::vector<std::string> arguments = {c.command};
        for (const std::string& file : c.files) arguments.push_back(folder.file(file));
        const bool encrypting = std::string(c.command) == "encrypt";
        arguments.insert(arguments.end(), {"-o", folder.file(encrypting ? "sealed" : "back"),
                                           "--password-file", folder.file("key")});
        const CliRun run =
            CliProcess(arguments, "", {.limits = {{RLIMIT_FSIZE, 1 * MIB}}}).finish();
        EXPECT_EQ(run.status, 5);
        const std::string written = folder.file(c.out);
        EXPECT_EQ(run.out, encrypting ? encryptedLine(written) : decryptedLine(written));
        EXPECT_EQ(run.err,
                  "morvane-cli: " + inFolder(folder, c.err) + systemReason(EFBIG, 0) + "\n");
    }
}

// The standard key derivation takes 256 MIB.
TEST(MemoryCap, TooLittleForTheKeyIsTheOperationsOwnFailure) {
    TempFolder folder;
    const std::string input = folder.file("plan.bin");
    const std::string container = folder.file("plan.enc");
    const std::string target = folder.file("target");
    writeFile(input, someBytes(100'000));
    {
        const CliRun sealed = runMorvaneCli(
            CliBuild::Shipped, {"encrypt", input, "-o", container, "--password-stdin"}, PASSWORD);
        ASSERT_EQ(sealed.status, 0) << sealed.err;
    }
    writeFile(target, "the old target");
    for (const auto& [command, file, concerned, message] :
         {std::tuple{"encrypt", input, target, "cannot write the encrypted file\n"},
          std::tuple{"decrypt", container, container, "cannot open the encrypted file\n"}}) {
        // The key derivation's memory is no call on a file: no reason of the system's.
        SCOPED_TRACE(command);
        const FolderState before = folderState(folder);
        const CliRun run = CliProcess(CliBuild::Shipped,
                                      {command, file, "-o", target, "--force", "--password-stdin"},
                                      PASSWORD, {.limits = {{RLIMIT_AS, 128 * MIB}}})
                               .finish();
        EXPECT_EQ(run.status, 5);
        EXPECT_EQ(run.signal, 0);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "morvane-cli: “" + concerned + "”: " + message);
        EXPECT_EQ(folderState(folder), before);
    }
}

// Every cap on memory from the least that the program starts in: each run
// ends in a message of its own, wherever the first allocation fails, as the
// arguments are taken, as the password is read, or in the operation.
TEST(MemoryCap, AnyCapEndsInAMessageNeverACrash) {
    TempFolder folder;
    const std::string input = folder.file("plan.bin");
    const std::string passwordFile = folder.file("password.txt");
    writeFile(input, "the plan");
    // The longest password there may be: its line is read into memory.
    writeFile(passwordFile, std::string(64 * 1024, 'p') + "\n");
    const auto capped = [](const std::vector<std::string>& arguments, rlim_t cap) {
        return CliProcess(CliBuild::Shipped, arguments, "", {.limits = {{RLIMIT_AS, cap}}})
            .finish();
    };
    rlim_t least = 4 * MIB;
    while (capped({"--version"}, least).status != 0) {
        least += 16 << 10;
        ASSERT_LT(least, 64 * MIB) << "it does not even start";
    }
    // What ran short of memory may have been a call to the system, whose
    // reason is then given in brackets.
    const std::set<std::string> messages = {
        "morvane-cli: not enough memory\n", "morvane-cli: “" + input + "”: cannot read the file\n",
        "morvane-cli: “" + folder.file("out") + "”: cannot write the encrypted file\n"};
    const auto withoutReason = [](const std::string& line) {
        const std::size_t reason = line.find(" (");
        return reason == std::string::npos ? line : line.substr(0, reason) + "\n";
    };
    const FolderState before = folderState(folder);
    for (rlim_t cap = least; cap < least + 2 * MIB; cap += 16 << 10) {
        SCOPED_TRACE(std::to_string(cap >> 10) + " KiB");
        const CliRun run = capped(
            {"encrypt", input, "-o", folder.file("out"), "--password-file", passwordFile}, cap);
        EXPECT_EQ(run.signal, 0) << run.err;
        EXPECT_EQ(run.status, run.err == "morvane-cli: not enough memory\n" ? 1 : 5);
        EXPECT_TRUE(messages.count(withoutReason(run.err))) << run.err;
        EXPECT_EQ(folderState(folder), before);
    }
}

// Whether the process may lock memory past its RLIMIT_MEMLOCK: root's
// CAP_IPC_LOCK among its effective capabilities.
bool mayLockPastTheLimit(unsigned long process) {
    std::ifstream status("/proc/" + std::to_string(process) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("CapEff:", 0) == 0) {
            return (std::stoull(line.substr(7), nullptr, 16) >> CAP_IPC_LOCK & 1) != 0;
        }
    }
    return true;
}

// Every lock refused, with RLIMIT_MEMLOCK at nothing and no privilege past
// it: the keys and passwords are then held unlocked, still out of core
// dumps and still wiped, and both runs go as ever.
TEST(LockedMemory, RefusedLocksChangeNothingARunDoes) {
    TempFolder folder;
    const std::string input = folder.file("plan.bin");
    const std::string container = folder.file("plan.enc");
    const std::string output = folder.file("plan.out");
    writeFile(input, someBytes(2'500'000));
    const std::string pipe = folder.file("password pipe");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    for (const auto& [command, from, to, message] :
         {std::tuple{"encrypt", input, container, encryptedLine(container)},
          std::tuple{"decrypt", container, output, decryptedLine(output)}}) {
        SCOPED_TRACE(command);
        CliProcess cli({command, from, "-o", to, "--password-file", pipe}, "",
                       {.limits = {{RLIMIT_MEMLOCK, 0}}, .withoutLockPrivilege = true});
        ASSERT_TRUE(cli.started());
        const int writer = openedOnceTheRunWaits(cli, pipe);
        ASSERT_GE(writer, 0) << "the run ended before it read its password";
        EXPECT_FALSE(mayLockPastTheLimit(cli.id())) << "its locks would not be refused";
        ASSERT_TRUE(givePassword(writer, PASSWORD));
        const CliRun run = cli.finish();
        EXPECT_EQ(run.signal, 0);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, message);
    }
    EXPECT_EQ(readFile(output), readFile(input));
}

}  // namespace
