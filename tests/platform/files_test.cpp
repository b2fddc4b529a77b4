#include "platform/files.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "current_folder.h"
#include "platform/path_kind.h"
#include "platform/temporary_name.h"
#include "temp_folder.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace {

std::span<const unsigned char> bytes(const std::string& text) {
    return {reinterpret_cast<const unsigned char*>(text.data()), text.size()};
}

// What the operations ask of a name before they write there, and of an
// input before they take it.
TEST(Files, PathKindTellsWhatTheNameItselfHolds) {
    TempFolder folder;
    writeFile(folder.file("文件.txt"), "x");
    std::filesystem::create_directory(fsPath(folder.file("folder")));
    struct Case {
        std::string name;
        PathKind kind;
    };
    std::vector<Case> cases = {
        {"文件.txt", PathKind::RegularFile},
        {"missing", PathKind::Missing},
        {"", PathKind::Other},  // the folder itself
        {"folder", PathKind::Other},
        {"missing/below", PathKind::Missing},
    };
#ifndef _WIN32
    std::filesystem::create_symlink("文件.txt", fsPath(folder.file("link")));
    std::filesystem::create_symlink("missing", fsPath(folder.file("dangling")));
    std::filesystem::create_symlink("folder", fsPath(folder.file("link to folder")));
    ASSERT_EQ(mkfifo(folder.file("fifo").c_str(), 0600), 0);
    cases.insert(cases.end(), {{"link", PathKind::SymbolicLink},
                               {"dangling", PathKind::SymbolicLink},
                               {"link to folder", PathKind::SymbolicLink},
                               {"fifo", PathKind::Other},
                               {"文件.txt/below", PathKind::Missing}});
#endif
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(pathKind(folder.file(c.name)), c.kind);
    }
}

// Every byte tells its offset apart from its neighbours' within 251 bytes,
// so a piece read into the wrong place shows.
std::string pattern(std::size_t size) {
    std::string text(size, '\0');
    for (std::size_t i = 0; i < size; ++i) text[i] = static_cast<char>(i % 251 + i / 251 % 5);
    return text;
}

TEST(Files, ReadsAtAnyOffsetOnlyWithinTheFile) {
    TempFolder folder;
    const std::string content = pattern(100'000);
    writeFile(folder.file("file"), content);
    const std::optional<InputFile> file = InputFile::open(folder.file("file"));
    ASSERT_TRUE(file);
    EXPECT_EQ(file->size(), content.size());
    const struct {
        std::uint64_t offset;
        std::size_t size;
        bool succeeds;
    } cases[] = {
        {0, 10, true},       {99'990, 10, true},  {50'000, 3, true},
        {0, 100'000, true},  {100'000, 0, true},  {99'995, 10, false},
        {100'000, 1, false}, {0, 100'001, false}, {1ull << 40, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "offset " << c.offset << ", size " << c.size);
        Bytes buffer(c.size, 0);
        ASSERT_EQ(file->readAt(c.offset, buffer), c.succeeds);
        if (c.succeeds) {
            EXPECT_EQ(std::string(buffer.begin(), buffer.end()), content.substr(c.offset, c.size));
        }
    }
}

TEST(Files, ReplacingFileTouchesTheTargetOnlyAtCommit) {
    TempFolder folder;
    const std::string target = folder.file("已加密 target.bin");
    writeFile(target, "old");
    {
        std::optional<ReplacingFile> file = ReplacingFile::create(target);
        ASSERT_TRUE(file);
        // Written out of order, as the container's first segment is.
        ASSERT_TRUE(file->writeAt(4, bytes("content")));
        ASSERT_TRUE(file->writeAt(0, bytes("new ")));
        EXPECT_EQ(readFile(target), "old");
        ASSERT_TRUE(file->commit(target, ExistingTarget::Replace));
    }
    EXPECT_EQ(readFile(target), "new content");
    EXPECT_EQ(folder.names(), std::vector<std::string>{"已加密 target.bin"});
}

// A bare name, as a user types it at a prompt, is in the current folder:
// its temporary file is made there, under a name the stale sweep knows as
// ours, and put in place there.
TEST(Files, ABareNameIsWrittenInTheCurrentFolder) {
    TempFolder folder;
    const InCurrentFolder current(folder);
    // Replacing a file, so that the new one has a temporary name to be seen.
    writeFile(folder.file("已加密_plan.xls"), "old");
    std::optional<ReplacingFile> file = ReplacingFile::create("已加密_plan.xls");
    ASSERT_TRUE(file);
    ASSERT_TRUE(file->writeAt(0, bytes("new")));
    ASSERT_EQ(folder.names().size(), 2u);
    EXPECT_TRUE(temporaryFileProcess(folder.names()[0])) << folder.names()[0];
    ASSERT_TRUE(file->commit("已加密_plan.xls", ExistingTarget::Replace));
    EXPECT_EQ(folder.names(), std::vector<std::string>{"已加密_plan.xls"});
    EXPECT_EQ(readFile(folder.file("已加密_plan.xls")), "new");
}

// Without leave to replace, a target that exists by the time of the commit
// stays, however late it appeared, and the new file is gone.
TEST(Files, ACommitThatMayNotReplaceLeavesAnExistingTarget) {
    TempFolder folder;
    const std::string target = folder.file("target");
    std::optional<ReplacingFile> file = ReplacingFile::create(target);
    ASSERT_TRUE(file);
    ASSERT_TRUE(file->writeAt(0, bytes("new")));
    writeFile(target, "appeared meanwhile");
    EXPECT_FALSE(file->commit(target, ExistingTarget::Keep));
    EXPECT_EQ(readFile(target), "appeared meanwhile");
    EXPECT_EQ(folder.names(), std::vector<std::string>{"target"});

    file = ReplacingFile::create(target);
    ASSERT_TRUE(file);
    ASSERT_TRUE(file->writeAt(0, bytes("new")));
    ASSERT_TRUE(file->commit(folder.file("new target"), ExistingTarget::Keep));
    EXPECT_EQ(readFile(folder.file("new target")), "new");
}

TEST(Files, UncommittedOrFailedWritesLeaveNoTrace) {
    TempFolder folder;
    const std::string target = folder.file("target");
    writeFile(target, "old");
    {
        std::optional<ReplacingFile> file = ReplacingFile::create(target);
        ASSERT_TRUE(file);
        ASSERT_TRUE(file->writeAt(0, bytes("abandoned")));
    }
    EXPECT_EQ(readFile(target), "old");
    EXPECT_EQ(folder.names(), std::vector<std::string>{"target"});

    std::filesystem::create_directory(fsPath(folder.file("a folder")));
    std::optional<ReplacingFile> file = ReplacingFile::create(folder.file("a folder"));
    ASSERT_TRUE(file);
    ASSERT_TRUE(file->writeAt(0, bytes("x")));
    EXPECT_FALSE(file->commit(folder.file("a folder"), ExistingTarget::Replace));
    EXPECT_FALSE(ReplacingFile::create(folder.file("no such folder/x")));
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"a folder", "target"}));
}

#ifndef _WIN32
// Which file a name holds, with its mode and its times of last write and
// of last change, which any change to the file moves.
std::string statusOf(const std::string& path) {
    struct stat status {};
    if (lstat(path.c_str(), &status) != 0) return "gone";
    return std::to_string(status.st_dev) + ":" + std::to_string(status.st_ino) + " mode " +
           std::to_string(status.st_mode) + " written " + std::to_string(status.st_mtim.tv_sec) +
           "." + std::to_string(status.st_mtim.tv_nsec) + " changed " +
           std::to_string(status.st_ctim.tv_sec) + "." + std::to_string(status.st_ctim.tv_nsec);
}

// In a folder where others may write (without the sticky bit), another
// program can rename the temporary file away and put a file of its own
// under its name. That file is theirs: the commit refuses it, and neither
// the commit nor a discard touches it, nor the target.
TEST(Files, AFilePutUnderTheTemporaryNameIsNeitherCommittedNorRemoved) {
    const struct {
        const char* what;
        std::optional<ExistingTarget> commit;  // nothing: discarded
    } cases[] = {
        {"committed over the target", ExistingTarget::Replace},
        {"committed to a new name", ExistingTarget::Keep},
        {"discarded", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        const std::string target = folder.file("target");
        writeFile(target, "old");
        std::optional<ReplacingFile> file = ReplacingFile::create(target);
        ASSERT_TRUE(file);
        ASSERT_TRUE(file->writeAt(0, bytes("new")));
        const std::vector<std::string> names = folder.names();
        ASSERT_EQ(names.size(), 2u);
        const std::string temporary = folder.file(names[0]);
        ASSERT_TRUE(names[0].starts_with(".morvane-"));
        std::filesystem::rename(fsPath(temporary), fsPath(folder.file("moved away")));
        writeFile(temporary, "another program's");
        ASSERT_EQ(chmod(temporary.c_str(), 0644), 0);
        const std::string before = statusOf(temporary);

        if (c.commit) {
            const std::string to = *c.commit == ExistingTarget::Keep ? folder.file("new") : target;
            // No call fails: an error that an earlier one left is no reason.
            errno = EEXIST;
            EXPECT_FALSE(file->commit(to, *c.commit));
            EXPECT_EQ(file->failure(), std::error_code());
        }
        file.reset();
        EXPECT_EQ(statusOf(temporary), before);
        EXPECT_EQ(readFile(temporary), "another program's");
        EXPECT_EQ(readFile(target), "old");
        EXPECT_EQ(folder.names(), (std::vector<std::string>{names[0], "moved away", "target"}));
    }
}

// A file or a link that waits at the next temporary name (another user's,
// in a folder both may write in) is another program's: the temporary file
// is made under a name that nothing holds, and what waited is neither
// truncated nor written through.
TEST(Files, WhatWaitsAtTheNextTemporaryNameIsNeverWrittenThrough) {
    TempFolder folder;
    const std::string target = folder.file("target");
    writeFile(target, "old");
    const std::string victim = folder.file("victim");
    writeFile(victim, "another program's");
    // The name this process's last temporary file had tells the next one's.
    std::string last;
    {
        std::optional<ReplacingFile> probe = ReplacingFile::create(target);
        ASSERT_TRUE(probe);
        for (const std::string& name : folder.names()) {
            if (temporaryFileProcess(name)) last = name;
        }
    }
    ASSERT_FALSE(last.empty());
    const std::size_t dash = last.rfind('-');
    const unsigned long number = std::stoul(last.substr(dash + 1));
    const std::string next =
        folder.file(temporaryFileName(static_cast<unsigned long>(getpid()), number + 1));
    const std::string after =
        folder.file(temporaryFileName(static_cast<unsigned long>(getpid()), number + 2));
    std::filesystem::create_symlink("victim", fsPath(next));
    writeFile(after, "waiting");

    std::optional<ReplacingFile> file = ReplacingFile::create(target);
    ASSERT_TRUE(file);
    ASSERT_TRUE(file->writeAt(0, bytes("new")));
    EXPECT_TRUE(file->commit(target, ExistingTarget::Replace));
    EXPECT_EQ(readFile(target), "new");
    EXPECT_EQ(readFile(victim), "another program's");
    EXPECT_TRUE(std::filesystem::is_symlink(fsPath(next)));
    EXPECT_EQ(readFile(after), "waiting");
}
#endif

}  // namespace
