// decrypt -o - whose standard output is a disk file that the run reads, the
// container itself opened to be appended to, as `>> c.enc` in a command
// prompt opens it, is refused before the password, and the container stays
// as it was; standard output that is another file takes the data.
#include <gtest/gtest.h>
#include <windows.h>

#include "built_path_win32.h"
#include "cli/cli_run.h"
#include "cli/cli_texts.h"
#include "platform/unique_handle_win32.h"
#include "platform/wide_text_win32.h"
#include "started_process_win32.h"
#include "temp_folder.h"

namespace {

// A file the run inherits, open to be appended to, as a shell's `>>` opens it.
UniqueFileHandle appendingTo(const std::string& path) {
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    return UniqueFileHandle(CreateFileW(widen(path).c_str(), FILE_APPEND_DATA | SYNCHRONIZE,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        &inherited, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
}

// The exit status of morvane-cli run with these arguments, its standard
// output appended to `output` and its standard error to `errors`.
int runInto(const std::vector<std::string>& arguments, const std::string& output,
            const std::string& errors) {
    const std::wstring program = backslashed(widen(MORVANE_CLI));
    std::wstring commandLine = L"\"" + program + L"\"";
    for (const std::string& argument : arguments) commandLine += L" \"" + widen(argument) + L"\"";
    const UniqueFileHandle out = appendingTo(output);
    const UniqueFileHandle err = appendingTo(errors);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = out.get();
    startup.hStdError = err.get();
    PROCESS_INFORMATION created{};
    if (!startProcess(program.c_str(), commandLine, TRUE, DETACHED_PROCESS, startup, created)) {
        return -1;
    }
    const UniqueKernelHandle process(created.hProcess);
    CloseHandle(created.hThread);
    WaitForSingleObject(process.get(), INFINITE);
    DWORD status = 0;
    return GetExitCodeProcess(process.get(), &status) ? static_cast<int>(status) : -1;
}

TEST(StandardOutput, AppendedToTheContainerIsRefused) {
    TempFolder folder;
    writeFile(folder.file("key"), PASSWORD + "\n");
    writeFile(folder.file("a.txt"), "alpha\n");
    const std::vector<std::string> key = {"--password-file", folder.file("key")};
    ASSERT_EQ(
        runMorvaneCli({"encrypt", folder.file("a.txt"), "-o", folder.file("c.enc"), key[0], key[1]})
            .status,
        0);
    const std::string sealed = readFile(folder.file("c.enc"));

    EXPECT_EQ(runInto({"decrypt", folder.file("c.enc"), "-o", "-", key[0], key[1]},
                      folder.file("c.enc"), folder.file("refused.txt")),
              2);
    EXPECT_TRUE(readFile(folder.file("c.enc")) == sealed);
    EXPECT_EQ(readFile(folder.file("refused.txt")),
              "morvane-cli: standard output is “" + folder.file("c.enc") +
                  "”, an input of this run; the data is never written into an input\n");

    EXPECT_EQ(runInto({"decrypt", folder.file("c.enc"), "-o", "-", key[0], key[1]},
                      folder.file("a again.txt"), folder.file("done.txt")),
              0);
    EXPECT_EQ(readFile(folder.file("a again.txt")), "alpha\n");
    EXPECT_EQ(readFile(folder.file("done.txt")), "");
}

}  // namespace
