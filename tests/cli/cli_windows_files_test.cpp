// morvane-cli.exe with real Windows files: paths of 300 characters, targets
// that the user restricted and replaces with --force, and files that
// another program has open for writing.
#include <gtest/gtest.h>

#include "cli/cli_run.h"
#include "cli/cli_texts.h"
#include "container_header.h"
#include "temp_folder.h"
#include "windows_files.h"

namespace {

class MorvaneCliWindowsFiles : public ::testing::Test {
  protected:
    void SetUp() override { writeFile(passwordFile, "口令 pass\n"); }

    CliRun run(const std::string& command, const std::string& file,
               const std::vector<std::string>& more = {}) {
        std::vector<std::string> arguments = {command, file, "--password-file", passwordFile};
        arguments.insert(arguments.end(), more.begin(), more.end());
        return runMorvaneCli(arguments);
    }

    TempFolder folder;
    // Over a megabyte, so that the container holds several segments.
    const std::string original = someBytes(1'500'000);
    const std::string passwordFile = folder.file("password.txt");
};

// The messages name the files as the user gave them, and the temporary
// files, whose names are longer than the outputs', are made and put in
// place there too.
TEST_F(MorvaneCliWindowsFiles, EncryptsAndDecryptsAFileWhosePathIs300CharactersLong) {
    const std::string deep = fileWithPathLength(folder, 300, "原文.txt");
    std::string withSlashes = deep;
    std::replace(withSlashes.begin() + static_cast<std::ptrdiff_t>(folder.file("").size()),
                 withSlashes.end(), '\\', '/');
    writeFile(deep, original);
    const std::string place = folderOf(deep);
    for (const std::string& input : {deep, withSlashes}) {
        SCOPED_TRACE(input);
        const std::string inputFolder = folderOf(input);
        const std::string encrypted = inputFolder + "已加密_原文.txt";
        const std::string decrypted = inputFolder + "已解密_原文.txt";

        const CliRun encrypting = run("encrypt", input, {"--force"});
        EXPECT_EQ(encrypting.status, 0) << encrypting.err;
        EXPECT_EQ(encrypting.out, encryptedLine(encrypted));
        const CliRun decrypting = run("decrypt", encrypted, {"--force"});
        EXPECT_EQ(decrypting.status, 0) << decrypting.err;
        EXPECT_EQ(decrypting.out, decryptedLine(decrypted));

        EXPECT_TRUE(readFile(place + "已解密_原文.txt") == original);
        EXPECT_EQ(namesIn(place),
                  (std::vector<std::string>{"原文.txt", "已加密_原文.txt", "已解密_原文.txt"}));
    }
}

// A read-only, hidden file that only its user may open stays so when
// --force replaces it.
TEST_F(MorvaneCliWindowsFiles, ForceReplacesARestrictedHiddenReadOnlyTargetKeepingAllThat) {
    const std::string input = folder.file("原文.txt");
    const std::string encrypted = folder.file("已加密_原文.txt");
    const std::string decrypted = folder.file("已解密_原文.txt");
    writeFile(input, original);
    for (const auto& [command, file, target] :
         {std::tuple{"encrypt", input, encrypted}, std::tuple{"decrypt", encrypted, decrypted}}) {
        SCOPED_TRACE(command);
        ASSERT_TRUE(makeTarget(target, "the user's older file", RESTRICTED_TARGET));
        const FileLook before = lookOf(target);

        const CliRun replacing = run(command, file, {"--force"});
        EXPECT_EQ(replacing.status, 0) << replacing.err;
        EXPECT_EQ(lookOf(target), before);
    }
    EXPECT_TRUE(containerHeader(readFile(encrypted)));
    EXPECT_TRUE(readFile(decrypted) == original);
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"password.txt", "原文.txt",
                                                        "已加密_原文.txt", "已解密_原文.txt"}));
}

// An editor that keeps a document open for writing, and lets others read
// it, does not stop the document's encryption, nor the decryption of a
// container it holds so, beside it or into another folder.
TEST_F(MorvaneCliWindowsFiles, ReadsAFileThatAnotherProgramHasOpenForWriting) {
    const std::string input = folder.file("原文.txt");
    const std::string encrypted = folder.file("已加密_原文.txt");
    const std::string elsewhere = folder.file("别处");
    std::filesystem::create_directory(fsPath(elsewhere));
    writeFile(input, original);
    const struct {
        const char* what;
        std::string file;
        std::vector<std::string> more;
        std::string output;
    } runs[] = {
        {"encrypt", input, {}, encrypted},
        {"decrypt beside", encrypted, {}, folder.file("已解密_原文.txt")},
        {"decrypt into another folder",
         encrypted,
         {"-o", elsewhere + "\\原文.txt"},
         elsewhere + "\\原文.txt"},
    };
    for (const auto& r : runs) {
        SCOPED_TRACE(r.what);
        const HeldFile editor(r.file, HeldFile::UNTIL_GONE, GENERIC_READ | GENERIC_WRITE,
                              FILE_SHARE_READ);
        ASSERT_TRUE(editor.opened());
        const CliRun result = run(r.what[0] == 'e' ? "encrypt" : "decrypt", r.file, r.more);
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_TRUE(std::filesystem::exists(fsPath(r.output)));
    }
    EXPECT_TRUE(readFile(folder.file("已解密_原文.txt")) == original);
    EXPECT_TRUE(readFile(elsewhere + "\\原文.txt") == original);
}

}  // namespace
