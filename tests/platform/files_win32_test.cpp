// The Windows file layer with real files: what a replaced target keeps, what
// a new one gets, and another program holding the target while the output
// is put in its place; who may open the temporary file meanwhile, the folder
// it is in, and what is never read or written.
#include <aclapi.h>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/download_mark_win32.h"
#include "platform/files.h"
#include "platform/path_kind.h"
#include "platform/temporary_files_win32.h"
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

// The one temporary file in the folder, while it is written.
std::string temporaryIn(const std::string& folder) {
    std::vector<std::string> names = namesIn(folder);
    std::erase_if(names, [](const std::string& name) { return !name.starts_with(".morvane-"); });
    return names.size() == 1 ? folder + names[0] : std::string();
}

// Who the file's access list lets in, by their SIDs' text, and its owner's.
struct Access {
    std::wstring owner;
    std::vector<std::wstring> allowed;
};
Access accessOf(const std::string& path) {
    PSID owner = nullptr;
    PACL list = nullptr;
    PSECURITY_DESCRIPTOR described = nullptr;
    Access access;
    if (GetNamedSecurityInfoW(widen(path).c_str(), SE_FILE_OBJECT,
                              OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, &owner,
                              nullptr, &list, nullptr, &described) != ERROR_SUCCESS) {
        return access;
    }
    const UniqueLocalMemory<PSECURITY_DESCRIPTOR> descriptor(described);
    const auto text = [](PSID sid) {
        wchar_t* converted = nullptr;
        if (!ConvertSidToStringSidW(sid, &converted)) return std::wstring(L"?");
        const UniqueLocalMemory<wchar_t*> owned(converted);
        return std::wstring(converted);
    };
    access.owner = text(owner);
    for (DWORD i = 0; list && i < list->AceCount; ++i) {
        void* entry = nullptr;
        if (!GetAce(list, i, &entry)) continue;
        const auto* allowed = static_cast<ACCESS_ALLOWED_ACE*>(entry);
        if (allowed->Header.AceType != ACCESS_ALLOWED_ACE_TYPE) continue;
        access.allowed.push_back(text(const_cast<DWORD*>(&allowed->SidStart)));
    }
    return access;
}

// What it holds may be a plaintext: only its user may open it, in a folder
// that lets everyone read, until it is put in place, where it takes the
// rights its place gives. Wine keeps a file's access list as its mode, and
// lets the system in to every file it shows; it does not keep whether the
// list is protected from the folder's, which Windows does.
TEST(WindowsFiles, OnlyItsUserMayOpenTheTemporaryFileWhileItIsWritten) {
    constexpr wchar_t LOCAL_SYSTEM[] = L"S-1-5-18";
    TempFolder folder;
    const std::string other = folder.file("another program's");
    writeFile(other, "x");
    ASSERT_GT(accessOf(other).allowed.size(), 2u) << "the folder gives a new file no more";
    const std::string output = folder.file("新.bin");
    std::optional<ReplacingFile> file = ReplacingFile::create(output);
    ASSERT_TRUE(file);
    ASSERT_TRUE(file->writeAt(0, bytes("the plaintext")));

    const Access access = accessOf(temporaryIn(folder.file("")));
    EXPECT_EQ(access.owner, userSid());
    EXPECT_FALSE(access.allowed.empty());
    for (const std::wstring& allowed : access.allowed) {
        EXPECT_TRUE(allowed == userSid() || allowed == LOCAL_SYSTEM) << narrow(allowed);
    }

    ASSERT_TRUE(file->commit(output, ExistingTarget::Keep));
    EXPECT_EQ(securityOf(output), securityOf(other));
}

// The user agreed to replace the file that stood at the target, and only
// that: a file that another program put in its place meanwhile, hidden and
// system, is neither replaced nor gives the output its attributes or its
// rights; the file it displaced is as it was, and nothing else is left.
TEST(WindowsFiles, AFilePutInTheTargetsPlaceMeanwhileIsNotReplaced) {
    TempFolder folder;
    const std::string target = folder.file("目标.bin");
    writeFile(target, "old content");
    std::optional<ReplacingFile> file = ReplacingFile::create(target);
    ASSERT_TRUE(file);
    ASSERT_TRUE(file->writeAt(0, bytes("new content")));
    ASSERT_TRUE(MoveFileExW(widen(target).c_str(), widen(folder.file("moved away")).c_str(), 0));
    ASSERT_TRUE(
        makeTarget(target, "put in its place",
                   {"hidden and system", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM, true}));
    const FileLook swapped = lookOf(target);
    ASSERT_EQ(swapped.attributes, 0x26u);

    EXPECT_FALSE(file->commit(target, ExistingTarget::Replace));
    EXPECT_EQ(readFile(target), "put in its place");
    EXPECT_EQ(lookOf(target), swapped);
    EXPECT_EQ(readFile(folder.file("moved away")), "old content");
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"moved away", "目标.bin"}));
}

// While the output is written, its folder can be neither renamed nor
// removed: the output lands where it was asked for. Wine would let a
// folder that holds an open file go, but not one that is itself held.
TEST(WindowsFiles, TheOutputsFolderStaysUntilTheOutputIsInPlace) {
    TempFolder folder;
    const std::string place = folder.file("place");
    std::filesystem::create_directory(fsPath(place));
    const std::string output = place + "\\out.bin";
    std::optional<ReplacingFile> file = ReplacingFile::create(output);
    ASSERT_TRUE(file);
    ASSERT_TRUE(file->writeAt(0, bytes("new content")));

    const std::wstring moved = widen(folder.file("moved"));
    EXPECT_FALSE(MoveFileExW(widen(place).c_str(), moved.c_str(), 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));

    ASSERT_TRUE(file->commit(output, ExistingTarget::Keep));
    EXPECT_EQ(readFile(output), "new content");
    EXPECT_TRUE(MoveFileExW(widen(place).c_str(), moved.c_str(), 0)) << "still held";
}

// A file rewritten with its size kept and its time of last write set back,
// as a program that hides its change does, is still another version: its
// change time moved, which only the system sets.
TEST(WindowsFiles, AFileRewrittenWithItsSizeAndWriteTimeKeptIsAnotherVersion) {
    TempFolder folder;
    const std::string path = folder.file("plan.txt");
    writeFile(path, "version one");
    const std::optional<InputFile> input = InputFile::open(path);
    ASSERT_TRUE(input);
    const UniqueFileHandle writer(
        CreateFileW(widen(path).c_str(), GENERIC_READ | GENERIC_WRITE,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                    0, nullptr));
    ASSERT_TRUE(writer);
    FILE_BASIC_INFO before{};
    ASSERT_TRUE(GetFileInformationByHandleEx(writer.get(), FileBasicInfo, &before, sizeof before));
    // The clock that stamps a change moves in steps: rewritten until one
    // shows.
    FILE_BASIC_INFO after{};
    const ULONGLONG giveUp = GetTickCount64() + 60'000;
    do {
        ASSERT_LT(GetTickCount64(), giveUp);
        DWORD put = 0;
        OVERLAPPED start{};
        ASSERT_TRUE(WriteFile(writer.get(), "version two", 11, &put, &start));
        FILETIME written{before.LastWriteTime.LowPart,
                         static_cast<DWORD>(before.LastWriteTime.HighPart)};
        ASSERT_TRUE(SetFileTime(writer.get(), nullptr, nullptr, &written));
        ASSERT_TRUE(
            GetFileInformationByHandleEx(writer.get(), FileBasicInfo, &after, sizeof after));
    } while (after.ChangeTime.QuadPart == before.ChangeTime.QuadPart);
    ASSERT_EQ(after.LastWriteTime.QuadPart, before.LastWriteTime.QuadPart);
    ASSERT_EQ(readFile(path), "version two");

    EXPECT_FALSE(input->unchanged());
}

// A downloaded container's mark goes on to what is decrypted from it, where
// the volume keeps such marks in streams. Wine's keeps none: there a name
// with a colon is another file, which is neither read nor made.
TEST(WindowsFiles, TheOutputCarriesItsSourcesMarkOfTheWebWhereTheVolumeKeepsIt) {
    const std::string mark = "[ZoneTransfer]\r\nZoneId=3\r\nHostUrl=https://example.com/\r\n";
    TempFolder folder;
    const std::string source = folder.file("下载.enc");
    writeFile(source, "downloaded");
    writeFile(source + ":Zone.Identifier", mark);
    const std::vector<std::string> before = folder.names();
    const std::string output = folder.file("opened.bin");

    std::optional<ReplacingFile> file = ReplacingFile::create(output);
    ASSERT_TRUE(file);
    ASSERT_TRUE(file->carryDownloadMarkOf(source));
    ASSERT_TRUE(file->writeAt(0, bytes("new content")));
    ASSERT_TRUE(file->commit(output, ExistingTarget::Keep));

    EXPECT_EQ(readFile(output), "new content");
    std::vector<std::string> after = before;
    after.push_back("opened.bin");
    std::sort(after.begin(), after.end());
    EXPECT_EQ(folder.names(), after);
    const UniqueFileHandle written(CreateFileW(widen(output).c_str(), FILE_READ_ATTRIBUTES,
                                               FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                                               nullptr));
    ASSERT_TRUE(written);
    if (keepsNamedStreams(volumeFlagsOf(written.get()))) {
        EXPECT_EQ(readFile(output + ":Zone.Identifier"), mark);
    }
}

// A device, a path in a device namespace, or a name that is not valid text
// is no file: it is not looked at, read or written, and what a wrong
// reading of the name would have named is untouched.
TEST(WindowsFiles, DevicesAndNamesThatAreNoTextAreNeitherReadNorWritten) {
    TempFolder folder;
    // What a lone surrogate narrowed to U+FFFD would name.
    const std::string decoy = folder.file("s\uFFFD.txt");
    writeFile(decoy, "another file");
    const std::string loneSurrogate = folder.file("") + "s\xED\xA0\x80.txt";
    const std::vector<std::string> inputs = {
        "NUL", "nul.txt", folder.file("CON.log"), R"(\\.\NUL)", R"(\\?\GLOBALROOT\Device\Null)",
        // A character device that Wine shows, which no name gives away.
        R"(Z:\dev\null)", loneSurrogate};
    for (const std::string& input : inputs) {
        SCOPED_TRACE(input);
        EXPECT_FALSE(InputFile::open(input));
    }
    for (const std::string& output : {std::string("NUL"), folder.file("com1.enc"),
                                      folder.file("plan.txt:hidden"), loneSurrogate}) {
        SCOPED_TRACE(output);
        EXPECT_EQ(pathKind(output), PathKind::Missing);
        EXPECT_FALSE(ReplacingFile::create(output));
    }
    EXPECT_EQ(readFile(decoy), "another file");
    EXPECT_EQ(folder.names(), std::vector<std::string>{"s\uFFFD.txt"});
}

// A rename that fails puts the temporary file's mark for deletion back: the
// file goes when its handle closes, without anything else asking for it, as
// when the process is killed between the failed rename and its clean-up.
TEST(WindowsFiles, ATemporaryFileWhoseRenameFailedGoesWithItsHandle) {
    TempFolder folder;
    const std::wstring path = fsPath(folder.file(".morvane-1-0.tmp")).wstring();
    const HANDLE file = createTemporaryFile([&] {
        return CreateFileW(path.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    });
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(renameTemporaryFile(file, [] {
        SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    CloseHandle(file);
    EXPECT_EQ(folder.names(), std::vector<std::string>{});
}

}  // namespace
