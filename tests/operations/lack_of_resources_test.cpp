// Memory or threads that cannot be had where no step of an operation says
// so (in the window, each call through the port allocates) end it with its
// own failure message, the title back, and nothing written: what it was
// writing is removed as it unwinds. Never a crash, and never "tampered".
#include <gtest/gtest.h>

#include <new>
#include <system_error>

#include "operations/operation_runs.h"
#include "temp_folder.h"

namespace {

// Fails, as the window's port would without memory, when the title says
// `failingAt`, or at the first report of bytes done when that is
// "progress".
class FailingPort : public ScriptedFormPort {
  public:
    std::string failingAt;
    bool asThreads = false;  // else as memory
    void setTitle(const std::string& text) override {
        ScriptedFormPort::setTitle(text);
        if (text == failingAt) fail();
    }
    void showProgress(const Progress& report) override {
        ScriptedFormPort::showProgress(report);
        if (failingAt != "progress" || report.state != Progress::State::Partial) return;
        failingAt.clear();
        fail();
    }

  private:
    void fail() const {
        if (asThreads)
            throw std::system_error(
                std::make_error_code(std::errc::resource_unavailable_try_again));
        throw std::bad_alloc();
    }
};

TEST(LackOfResources, EndsTheOperationWithItsOwnFailureAndLeavesNothing) {
    const struct {
        const char* what;
        bool encrypt;
        std::string failingAt;
        bool asThreads;
        std::string message;
    } cases[] = {
        {"encrypting, the key derived and the file begun", true, "正在加密", false,
         "读取指定文件失败！"},
        {"decrypting, the data checked and the output chosen", false, "正在解密", false,
         "打开指定加密文件失败！"},
        {"checking, without a thread", false, "正在校验数据", true, "打开指定加密文件失败！"},
        // Told on the thread that asked, once the check's other threads stopped.
        {"checking, without memory to report progress", false, "progress", false,
         "打开指定加密文件失败！"},
        {"checking, without a thread to report progress", false, "progress", true,
         "打开指定加密文件失败！"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        const std::string input = folder.file("a.txt");
        const std::string container = folder.file("a.enc");
        // Several batches, so that progress is told while the check's other
        // threads still work.
        writeFile(input, std::string(40'000'000, 'a'));
        ASSERT_EQ(encryptFile(input, container, "secret").boxes().back(),
                  successBox("加密", container));
        const std::vector<std::string> before = folder.names();

        FailingPort port;
        port.failingAt = c.failingAt;
        port.asThreads = c.asThreads;
        port.password = port.confirm = "secret";
        port.path = c.encrypt ? input : container;
        port.saveDialog = confirmWith(folder.file("out"));
        if (c.encrypt) {
            EncryptOperation(port, cheapestSettings()).run();
        } else {
            DecryptOperation(port, cheapestSettings()).run();
        }
        EXPECT_EQ(port.boxes(), std::vector<std::string>{errorBox(c.message)});
        EXPECT_EQ(port.eventsOf("title").back(), "title Morvane");
        EXPECT_EQ(folder.names(), before);
    }
}

}  // namespace
