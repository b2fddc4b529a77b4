// The Windows file layer with real files: what a replaced target keeps, what
// a new one gets, and another program holding the target while the output
// is put in its place.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/files.h"
#include "platform/wide_text_win32.h"
#include "temp_folder.h"
#include "windows_files.h"

namespace {

std::span<const unsigned char> bytes(const std::string& text) {
    return {reinterpret_cast<const unsigned char*>(text.data()), text.size()};
}

[[nodiscard]] bool writeThrough(const std::string& target, const std::string& content,
                                ExistingTarget existing) {
    std::optional<ReplacingFile> file = ReplacingFile::create(target);
    return file && file->writeAt(0, bytes(content)) && file->commit(target, existing);
}

// Targets as their users may have left them.
const TargetSetup SETUPS[] = {
    {"plain", 0, false},
    {"hidden", FILE_ATTRIBUTE_HIDDEN, false},
    {"read-only", FILE_ATTRIBUTE_READONLY, false},
    {"read-only and hidden", FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN, false},
    {"system and hidden", FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_HIDDEN, false},
    {"only its user may open it", 0, true},
    RESTRICTED_TARGET,
};

// Wine takes a file's creation time from Linux, where no call sets it, so
// the creation time that a replaced target keeps is not compared here.
TEST(WindowsFiles, AReplacedTargetKeepsItsAttributesAndSecurity) {
    for (const std::size_t pathLength : {0, 300}) {
        for (const TargetSetup& setup : SETUPS) {
            SCOPED_TRACE(testing::Message() << setup.what << ", path length " << pathLength);
            TempFolder folder;
            const std::string target = pathLength
                                           ? fileWithPathLength(folder, pathLength, "目标.bin")
                                           : folder.file("目标.bin");
            ASSERT_TRUE(makeTarget(target, "old content", setup));
            const FileLook before = lookOf(target);

            ASSERT_TRUE(writeThrough(target, "new content", ExistingTarget::Replace));
            EXPECT_EQ(readFile(target), "new content");
            EXPECT_EQ(lookOf(target), before);
            EXPECT_EQ(namesIn(folderOf(target)), std::vector<std::string>{"目标.bin"});
        }
    }
}

// The temporary file is hidden while it is written; the output it becomes
// has what a file that another program makes in the folder has, whether
// the name was free or its file went away after the user agreed to
// replace it.
TEST(WindowsFiles, ANewOutputIsLikeAnyNewFileAndItsTemporaryFileIsHidden) {
    for (const ExistingTarget existing : {ExistingTarget::Keep, ExistingTarget::Replace}) {
        SCOPED_TRACE(existing == ExistingTarget::Keep ? "a free name" : "a target that went");
        TempFolder folder;
        const std::string other = folder.file("another program's");
        writeFile(other, "x");
        const std::string output = folder.file("新.bin");
        if (existing == ExistingTarget::Replace) writeFile(output, "old content");

        std::optional<ReplacingFile> file = ReplacingFile::create(output);
        ASSERT_TRUE(file);
        ASSERT_TRUE(file->writeAt(0, bytes("new content")));
        std::vector<std::string> temporary = folder.names();
        std::erase_if(temporary,
                      [](const std::string& name) { return !name.starts_with(".morvane-"); });
        ASSERT_EQ(temporary.size(), 1u);
        EXPECT_TRUE(attributesOf(folder.file(temporary[0])) & FILE_ATTRIBUTE_HIDDEN);

        if (existing == ExistingTarget::Replace) {
            ASSERT_TRUE(DeleteFileW(widen(output).c_str()));
        }
        ASSERT_TRUE(file->commit(output, existing));
        EXPECT_EQ(readFile(output), "new content");
        EXPECT_EQ(lookOf(output), lookOf(other));
        EXPECT_EQ(folder.names(), (std::vector<std::string>{"another program's", "新.bin"}));
    }
}

// Another program that has the target open for a moment delays the commit;
// one that keeps it open makes it fail with the target as it was, its
// read-only attribute too, and no temporary file left.
TEST(WindowsFiles, ACommitWaitsOutABriefHoldOnTheTargetButNotALongOne) {
    const std::string content(3 << 20, 'n');
    for (const HoldCase& c : HOLDS) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        const std::string target = folder.file("target");
        ASSERT_TRUE(makeTarget(target, "old content", RESTRICTED_TARGET));
        const FileLook before = lookOf(target);
        const HeldFile held(target, c.hold);
        ASSERT_TRUE(held.opened());

        EXPECT_EQ(writeThrough(target, content, ExistingTarget::Replace), c.outlasted);
        EXPECT_TRUE(readFile(target) == (c.outlasted ? content : "old content"));
        EXPECT_EQ(lookOf(target), before);
        EXPECT_EQ(folder.names(), std::vector<std::string>{"target"});
    }
}

// Another program tries all along to rename the temporary file away, to put
// a file of its own under its name, or to remove it: while the output is
// written, and while the commit waits out another program's brief hold on
// the target. It never can: the file is shared for nothing until it is
// renamed, through its handle, so the file written is what the target
// becomes.
TEST(WindowsFiles, NoOtherProgramCanRenameOrRemoveTheTemporaryFileBeforeItIsCommitted) {
    TempFolder folder;
    const std::string target = folder.file("target");
    writeFile(target, "old content");
    std::optional<ReplacingFile> file = ReplacingFile::create(target);
    ASSERT_TRUE(file);
    ASSERT_TRUE(file->writeAt(0, bytes("new content")));
    const std::vector<std::string> names = folder.names();
    ASSERT_EQ(names.size(), 2u);
    ASSERT_TRUE(names[0].starts_with(".morvane-"));
    const std::string temporary = folder.file(names[0]);
    const std::wstring away = widen(folder.file("moved away"));
    // The error of an attempt that fails; 0 when it succeeds.
    const auto attempt = [&]() -> DWORD {
        if (MoveFileExW(widen(temporary).c_str(), away.c_str(), 0)) {
            writeFile(temporary, "another program's");
            return 0;
        }
        if (GetLastError() != ERROR_SHARING_VIOLATION) return GetLastError();
        return DeleteFileW(widen(temporary).c_str()) ? 0 : GetLastError();
    };
    EXPECT_EQ(attempt(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));

    std::atomic<bool> committing = true;
    std::atomic<int> succeeded = 0;
    std::thread other([&] {
        while (committing) {
            if (attempt() == 0) ++succeeded;
            Sleep(1);
        }
    });
    {
        const HeldFile held(target, BRIEF_HOLD);
        ASSERT_TRUE(held.opened());
        EXPECT_TRUE(file->commit(target, ExistingTarget::Replace));
    }
    committing = false;
    other.join();
    EXPECT_EQ(succeeded, 0);
    EXPECT_EQ(readFile(target), "new content");
    EXPECT_EQ(folder.names(), std::vector<std::string>{"target"});
}

}  // namespace
