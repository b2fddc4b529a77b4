// While the save dialog is open, an operation holds no copy of the password:
// decryption has derived its keys and compared the digest before it asks,
// and encryption reads the password only once the user has answered. Nor
// does any hold it while the data is read: the keys are derived first. The
// operations hold it nowhere but in locked memory, which is left out of core
// dumps, so that is where it is looked for.
#include <gtest/gtest.h>

#include <algorithm>

#include "memory_mappings_posix.h"
#include "operations/operation_runs.h"
#include "platform/locked_text.h"
#include "temp_folder.h"

namespace {

const std::string PASSWORD = "a password long enough for the heap, 口令";

bool passwordInLockedMemory() {
    return memoryOutOfCoreDumpsHolds(
        {reinterpret_cast<const unsigned char*>(PASSWORD.data()), PASSWORD.size()});
}

TEST(PasswordDuringDialog, TheSearchFindsAPasswordThatIsHeld) {
    {
        const LockedText held{std::string(PASSWORD)};
        EXPECT_TRUE(passwordInLockedMemory());
    }
    EXPECT_FALSE(passwordInLockedMemory());
}

TEST(PasswordDuringDialog, NeitherOperationHoldsIt) {
    const TempFolder folder;
    const std::string input = folder.file("plain.txt");
    const std::string encrypted = folder.file("encrypted.bin");
    writeFile(input, "the plan");
    for (const bool encrypt : {true, false}) {
        SCOPED_TRACE(encrypt ? "encrypt" : "decrypt");
        const std::string output = encrypt ? encrypted : folder.file("decrypted.txt");
        ScriptedFormPort port;
        port.path = encrypt ? input : encrypted;
        port.password = port.confirm = PASSWORD;
        std::optional<bool> held;
        port.saveDialog = [&](const SaveDialogPreset&) -> std::optional<std::string> {
            held = passwordInLockedMemory();
            return output;
        };
        if (encrypt) {
            EncryptOperation(port, cheapestSettings()).run();
        } else {
            DecryptOperation(port, cheapestSettings()).run();
        }
        ASSERT_EQ(port.boxes(),
                  std::vector<std::string>{successBox(encrypt ? "加密" : "解密", output)});
        EXPECT_EQ(held, false);
    }
}

// Tells whether the password is held when the data is first said to be
// read, as the progress of bytes done says it.
class WatchingPort : public ScriptedFormPort {
  public:
    std::optional<bool> heldWhileRead;
    void showProgress(const Progress& report) override {
        if (report.state == Progress::State::Partial && !heldWhileRead) {
            heldWhileRead = passwordInLockedMemory();
        }
        ScriptedFormPort::showProgress(report);
    }
};

// A pipe's data, which tells whether the password is held when it is first
// read: such data has no progress of bytes done.
class WatchedStream : public ByteStream {
  public:
    WatchedStream(const std::string& data, std::optional<bool>& held) : data_(data), held_(held) {}
    std::optional<std::size_t> read(std::span<unsigned char> buffer) override {
        if (!held_) held_ = passwordInLockedMemory();
        const std::size_t count = std::min(buffer.size(), data_.size() - at_);
        std::copy_n(data_.begin() + static_cast<std::ptrdiff_t>(at_), count, buffer.begin());
        at_ += count;
        return count;
    }

  private:
    const std::string& data_;
    std::optional<bool>& held_;
    std::size_t at_ = 0;
};

// Takes the data in order, as a pipe does.
class PipeSink : public ByteSink {
  public:
    std::string taken;
    bool writeAt(std::uint64_t offset, std::span<const unsigned char> bytes) override {
        if (offset != taken.size()) return false;
        taken.append(bytes.begin(), bytes.end());
        return true;
    }
};

TEST(PasswordDuringDialog, NoOperationHoldsItWhileTheDataIsRead) {
    const TempFolder folder;
    const std::string input = folder.file("plain.txt");
    const std::string encrypted = folder.file("encrypted.bin");
    const std::string data = "the plan, " + std::string(3'000'000, 'p');
    writeFile(input, data);
    ASSERT_EQ(encryptFile(input, encrypted, PASSWORD).boxes().back(),
              successBox("加密", encrypted));
    const struct {
        const char* what;
        OperationWay way;
    } cases[] = {
        {"encrypt a file", OperationWay::EncryptFile},
        {"encrypt a pipe's data", OperationWay::EncryptPipe},
        {"decrypt, the dialog after the check", OperationWay::DecryptAfterCheck},
        {"decrypt into an output known before", OperationWay::DecryptBeforeCheck},
        {"verify", OperationWay::Verify},
        {"decrypt into a pipe", OperationWay::DecryptIntoPipe},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const bool encrypt = encrypts(c.way);
        WatchingPort port;
        port.path = encrypt ? input : encrypted;
        port.password = port.confirm = PASSWORD;
        port.saveDialog = confirmWith(folder.file("output"));
        port.leaveToReplace = true;
        WatchedStream stream(data, port.heldWhileRead);
        PipeSink sink;
        runOperation(c.way, port, stream, sink);
        ASSERT_EQ(port.boxes().size(), 1u);
        EXPECT_EQ(port.boxes()[0].rfind("box 64 ", 0), 0u) << port.boxes()[0];
        EXPECT_EQ(port.heldWhileRead, false);
        if (c.way == OperationWay::DecryptIntoPipe) {
            EXPECT_TRUE(sink.taken == data);
        }
    }
}

}  // namespace
