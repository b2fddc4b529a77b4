// Only regular files are read and replaced. An input that is a folder, a
// pipe, a device or a socket fails at once, before the password is asked
// for, and without waiting on it, each said to be what it is; a target that is one of
// those is never replaced, not even with --force; a file or a link in the
// target's place is replaced only with --force, and a link then itself,
// never what it points to.
#include <gtest/gtest.h>

#include <functional>

#include "cli/cli_run.h"
#include "cli/cli_texts.h"
#include "cli/folder_state.h"

#ifndef _WIN32
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>
#endif

namespace {

#ifndef _WIN32
// A socket stands in the folder while its descriptor is open.
class BoundSocket {
  public:
    explicit BoundSocket(const std::string& path) : fd_(socket(AF_UNIX, SOCK_STREAM, 0)) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        path.copy(address.sun_path, sizeof address.sun_path - 1);
        bound_ = bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    BoundSocket(const BoundSocket&) = delete;
    BoundSocket& operator=(const BoundSocket&) = delete;
    ~BoundSocket() { close(fd_); }
    bool bound() const { return bound_; }

  private:
    int fd_;
    bool bound_ = false;
};
#endif

class NotAFile : public ::testing::Test {
  protected:
    void SetUp() override {
        writeFile(input, "the plan");
        writeFile(pointed, "pointed at");
        std::filesystem::create_directory(fsPath(folder.file("a folder")));
        const CliRun sealed =
            runMorvaneCli({"encrypt", input, "-o", container, "--password-stdin"}, PASSWORD);
        ASSERT_EQ(sealed.status, 0) << sealed.err;
#ifndef _WIN32
        ASSERT_EQ(mkfifo(folder.file("a pipe").c_str(), 0644), 0);
        ASSERT_TRUE(socket_.bound());
        // A device of the folder's own, which a fault could not harm.
        hasDevice_ = mknod(folder.file("a device").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
#endif
    }

    // Without `withPassword` the run has no way to a password: asking for
    // one, it would say that there is no terminal.
    CliRun run(const std::string& command, const std::string& file, const std::string& output,
               bool force, bool withPassword = true) {
        std::vector<std::string> arguments = {command, file};
        if (withPassword) arguments.push_back("--password-stdin");
        if (!output.empty()) arguments.insert(arguments.end(), {"-o", output});
        if (force) arguments.push_back("--force");
#ifdef _WIN32
        return CliProcess(arguments, PASSWORD).finish();
#else
        return CliProcess(arguments, PASSWORD, {.umask = 022}).finish();
#endif
    }

    TempFolder folder;
    const std::string input = folder.file("plan.txt");
    const std::string container = folder.file("plan.enc");
    const std::string pointed = folder.file("pointed.txt");
    const std::string output = folder.file("out");
#ifndef _WIN32
    BoundSocket socket_{folder.file("a socket")};
    bool hasDevice_ = false;
#endif
};

TEST_F(NotAFile, AnInputThatIsNoFileFailsBeforeThePassword) {
    enum class Kind { Folder, NoRegularFile };
    std::vector<std::pair<std::string, Kind>> inputs = {{folder.file("a folder"), Kind::Folder}};
#ifndef _WIN32
    // Nobody ever writes to the pipe: a run that opened it would wait for ever.
    std::filesystem::create_symlink("a pipe", fsPath(folder.file("a link to the pipe")));
    std::filesystem::create_symlink("a folder", fsPath(folder.file("a link to the folder")));
    inputs.insert(inputs.end(), {{folder.file("a pipe"), Kind::NoRegularFile},
                                 {folder.file("a socket"), Kind::NoRegularFile},
                                 {"/dev/zero", Kind::NoRegularFile},
                                 {folder.file("a link to the pipe"), Kind::NoRegularFile},
                                 {folder.file("a link to the folder"), Kind::Folder}});
#endif
    // The command that seals a folder, its names quoted for the shell, as
    // each of the folders here has a space.
#ifdef _WIN32
    const auto sealing = [](const std::string& dir) {
        return "tar cf - \"" + dir + "\" | morvane-cli encrypt - -o \"" + dir + ".tar.enc\"";
    };
#else
    const auto sealing = [](const std::string& dir) {
        return "tar c '" + dir + "' | morvane-cli encrypt - -o '" + dir + ".tar.enc'";
    };
#endif
    const FolderState before = folderState(folder);
    for (const auto& [file, kind] : inputs) {
        const std::string quoted = "morvane-cli: “" + file + "”";
        const std::pair<const char*, std::string> runs[] = {
            {"encrypt", kind == Kind::Folder
                            ? quoted +
                                  " is a folder, and encrypt seals files; to seal it as one "
                                  "file: " +
                                  sealing(file)
                            : quoted + " is not a regular file; to seal what it gives, give it on "
                                       "standard input (encrypt - -o OUT)"},
            {"decrypt", kind == Kind::Folder
                            ? quoted + " is a folder, not an encrypted file"
                            : quoted + " is not a regular file, which an encrypted file is"},
        };
        for (const auto& [command, line] : runs) {
            SCOPED_TRACE(std::string(command) + " " + file);
            const CliRun refused = run(command, file, output, false, false);
            EXPECT_EQ(refused.status, 5);
            EXPECT_EQ(refused.out, "");
            EXPECT_EQ(refused.err, line + "\n");
            EXPECT_EQ(folderState(folder), before);
        }
    }
}

// A folder that -o names is where the output goes; a folder is met as a
// target where it has the output's name.
TEST_F(NotAFile, ATargetThatIsNoFileIsNeverReplaced) {
    std::filesystem::create_directory(fsPath(folder.file("已加密_plan.txt")));
    std::filesystem::create_directory(fsPath(folder.file("已解密_plan.enc")));
    std::vector<std::string> targets = {""};
#ifndef _WIN32
    targets.insert(targets.end(), {folder.file("a pipe"), folder.file("a socket")});
    if (hasDevice_) targets.push_back(folder.file("a device"));
#endif
    const FolderState before = folderState(folder);
    for (const std::string& given : targets) {
        for (const bool force : {false, true}) {
            for (const auto& [command, file, besideIt] :
                 {std::tuple{"encrypt", input, folder.file("已加密_plan.txt")},
                  std::tuple{"decrypt", container, folder.file("已解密_plan.enc")}}) {
                const std::string target = given.empty() ? besideIt : given;
                SCOPED_TRACE(std::string(command) + (force ? " --force " : " ") + target);
                const CliRun refused = run(command, file, given, force);
                EXPECT_EQ(refused.status, 2);
                EXPECT_EQ(refused.out, "");
                EXPECT_EQ(refused.err, "morvane-cli: “" + target +
                                           "” is not a regular file; it is never replaced\n");
                EXPECT_EQ(folderState(folder), before);
            }
        }
    }
}

#ifndef _WIN32

// A link to a folder is no target: -o that names it names the folder, which
// the output goes into.
TEST_F(NotAFile, AFileOrALinkIsReplacedOnlyWithForceAndALinkItself) {
    const struct {
        const char* what;
        std::string pointsTo;  // empty: a file
    } cases[] = {
        {"a file", ""},
        {"a dangling link", "nowhere"},
        {"a link to a file", "pointed.txt"},
        {"a link to a pipe", "a pipe"},
        {"a link to a device", "a device"},
    };
    for (const auto& c : cases) {
        for (const auto& [command, file] :
             {std::pair{"encrypt", input}, std::pair{"decrypt", container}}) {
            SCOPED_TRACE(std::string(command) + " onto " + c.what);
            if (c.pointsTo.empty()) {
                writeFile(output, "the old output");
                ASSERT_EQ(chmod(output.c_str(), 0600), 0);
            } else {
                std::filesystem::create_symlink(c.pointsTo, fsPath(output));
            }
            const FolderState before = folderState(folder);
            const CliRun kept = run(command, file, output, false);
            EXPECT_EQ(kept.status, 2);
            EXPECT_EQ(kept.out, "");
            EXPECT_EQ(kept.err,
                      "morvane-cli: “" + output + "” exists; use --force to replace it\n");
            EXPECT_EQ(folderState(folder), before);

            const CliRun replaced = run(command, file, output, true);
            EXPECT_EQ(replaced.status, 0) << replaced.err;
            EXPECT_EQ(replaced.err, "");
            FolderState after = folderState(folder);
            ASSERT_EQ(after.count("out"), 1u);
            EXPECT_EQ(after["out"].kind, "file");
            // The replaced file's mode, or a new file's in place of a link.
            EXPECT_EQ(after["out"].mode, c.pointsTo.empty() ? 0600u : 0644u);
            if (std::string(command) == "decrypt") {
                EXPECT_EQ(after["out"].content, "the plan");
            }
            after.erase("out");
            FolderState others = before;
            others.erase("out");
            EXPECT_EQ(after, others) << "what the link pointed to changed";
            std::filesystem::remove(fsPath(output));
        }
    }
}

#endif

}  // namespace
