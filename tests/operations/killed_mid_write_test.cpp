// A process killed while it writes an encrypted file (kill -9, TerminateProcess)
// runs no clean-up at all. What it leaves must still lose nothing: the target is
// as it was. On Windows nothing else is left, as the temporary file was marked
// for deletion when it was made; on POSIX the one file left over is plainly a
// temporary file of ours, which the next run in that folder removes, its
// process being gone.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "operations/operation_runs.h"
#include "temp_folder.h"
#include "wait_limit.h"

#ifdef _WIN32
#include <windows.h>

#include "platform/unique_handle_win32.h"
#include "started_process_win32.h"
#else
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

// interchange_tool encrypts through the real operation in a process of its own.
class EncryptingChild {
  public:
    EncryptingChild(const std::string& input, const std::string& output) {
#ifdef _WIN32
        std::wstring command = L"\"" + fsPath(MORVANE_INTERCHANGE_TOOL).wstring() +
                               L"\" encrypt \"" + fsPath(input).wstring() + L"\" \"" +
                               fsPath(output).wstring() + L"\" secret";
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION started{};
        if (startProcess(nullptr, command, FALSE, 0, startup, started)) {
            CloseHandle(started.hThread);
            process_ = UniqueKernelHandle(started.hProcess);
            id_ = started.dwProcessId;
        }
#else
        pid_ = fork();
        if (pid_ == 0) {
            // dup2 rather than freopen: closing the stream would flush the
            // test's own buffered output a second time.
            const int quiet = ::open("/dev/null", O_WRONLY);
            dup2(quiet, STDOUT_FILENO);
            execl(MORVANE_INTERCHANGE_TOOL, MORVANE_INTERCHANGE_TOOL, "encrypt", input.c_str(),
                  output.c_str(), "secret", static_cast<char*>(nullptr));
            _exit(127);
        }
        id_ = pid_ > 0 ? static_cast<unsigned long>(pid_) : 0;
#endif
    }
    EncryptingChild(const EncryptingChild&) = delete;
    EncryptingChild& operator=(const EncryptingChild&) = delete;
    ~EncryptingChild() {
        kill();
    }

    bool started() const {
        return id_ != 0;
    }
    unsigned long id() const {
        return id_;
    }
    bool running() {
#ifdef _WIN32
        return process_ && WaitForSingleObject(process_.get(), 0) == WAIT_TIMEOUT;
#else
        if (pid_ <= 0) return false;
        if (waitpid(pid_, nullptr, WNOHANG) == 0) return true;
        pid_ = 0;
        return false;
#endif
    }
    // Kills it without a chance to clean up, and waits until it is gone.
    void kill() {
#ifdef _WIN32
        if (!process_) return;
        TerminateProcess(process_.get(), 9);
        WaitForSingleObject(process_.get(), INFINITE);
        process_.reset();
#else
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = 0;
#endif
    }

  private:
#ifdef _WIN32
    UniqueKernelHandle process_;
#else
    pid_t pid_ = 0;
#endif
    unsigned long id_ = 0;
};

std::string pattern(std::size_t size) {
    std::string text(size, '\0');
    for (std::size_t i = 0; i < size; ++i) text[i] = static_cast<char>(i % 251 + i / 65521);
    return text;
}

// The size of the named file in the folder, or nothing while there is none.
std::optional<std::uintmax_t> sizeOf(const TempFolder& folder, const std::string& name) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(fsPath(folder.file(name)), error);
    if (error) return std::nullopt;
    return size;
}

TEST(KilledMidWrite, LeavesTheTargetAsItWasAndNoTemporaryFileThatTheNextRunKeeps) {
    // Large enough that writing it takes far longer than a poll.
    const std::string content = pattern(std::size_t{128} << 20);
    const struct {
        const char* name;
        bool ontoInput;
    } cases[] = {
        {"over an existing file", false},
        {"onto the input itself", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const std::string input = folder.file("已加密_big.bin");
        const std::string output = c.ontoInput ? input : folder.file("target.bin");
        writeFile(input, content);
        if (!c.ontoInput) writeFile(output, "old content");
        const std::string before = readFile(output);

        EncryptingChild child(input, output);
        ASSERT_TRUE(child.started());
        const std::string temporary = ".morvane-" + std::to_string(child.id()) + "-0.tmp";
        // Killed once it has written well past the header, before it is done.
        const WaitDeadline deadline;
        while (sizeOf(folder, temporary).value_or(0) < (std::uintmax_t{8} << 20)) {
            ASSERT_TRUE(child.running()) << "the write ended before it could be killed";
            ASSERT_FALSE(deadline.passed()) << "no " << temporary;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        child.kill();

        EXPECT_EQ(readFile(output), before);
        std::vector<std::string> left = {"已加密_big.bin"};
        if (!c.ontoInput) left.push_back("target.bin");
#ifndef _WIN32
        ASSERT_TRUE(sizeOf(folder, temporary));
        EXPECT_LT(*sizeOf(folder, temporary), 88 + content.size() + 76) << "it was not cut short";
        left.push_back(temporary);
#endif
        std::sort(left.begin(), left.end());
        EXPECT_EQ(folder.names(), left);

        // The next run in the same folder clears what was left.
        EXPECT_EQ(encryptFile(input, output, "secret").boxes(),
                  std::vector<std::string>{successBox("加密", output)});
        std::erase(left, temporary);
        EXPECT_EQ(folder.names(), left) << "the killed run's file is still there";
        const std::string back = folder.file("back.bin");
        EXPECT_EQ(decryptFile(output, back, "secret").boxes(),
                  std::vector<std::string>{successBox("解密", back)});
        EXPECT_TRUE(readFile(back) == content);
    }
}

}  // namespace
