// The password, its digest, the keys that the container derives from it and
// the data are wiped before the memory that held them is given back: every
// block an operation frees is kept and searched for them. The keys are
// derived here from the password and the salt in the file's header, as
// docs/FORMAT.md gives them. What lives in libsodium's guarded allocations
// (the keys, the password as the operations hold it) is never in a block of
// the heap: sodium_free wipes it, and this search sees only what leaks out of
// them into ordinary memory.
#include <gtest/gtest.h>
#include <sodium.h>

#include <algorithm>
#include <array>

#include "cli/command_line.h"
#include "cli/password_entry.h"
#include "container/data_digest.h"
#include "container_header.h"
#include "operations/freed_block_keeper.h"
#include "operations/operation_runs.h"
#include "platform/text_bytes.h"
#include "temp_folder.h"

#ifndef _WIN32
#include <unistd.h>
#endif

namespace {

// Longer than a string keeps inside itself, so every copy is on the heap.
const std::string PASSWORD = "a password long enough for the heap, 口令";

// The data is these 64 bytes over and over: any freed run of it 127 bytes
// long holds them whole.
const std::string MARKER = "Morvane's marker of plaintext, which no freed block may hold. 64";

// Three segments, so that the container seals and opens them in parallel.
std::string sample() {
    std::string bytes;
    while (bytes.size() < 2'500'000) bytes += MARKER;
    return bytes;
}

using Key = std::array<unsigned char, 32>;

struct Secret {
    const char* name;
    std::string bytes;
};

std::vector<Secret> secretsOf(const std::string& container) {
    const std::optional<ContainerHeader> header = containerHeader(readFile(container));
    if (!header || sodium_init() < 0) return {};
    Key master{}, payload{}, headerKey{};
    if (crypto_pwhash(master.data(), master.size(), PASSWORD.data(), PASSWORD.size(),
                      reinterpret_cast<const unsigned char*>(header->salt.data()), header->opslimit,
                      header->memlimit, crypto_pwhash_ALG_ARGON2ID13) != 0) {
        return {};
    }
    crypto_kdf_derive_from_key(payload.data(), payload.size(), 1, "MORVANE1", master.data());
    crypto_kdf_derive_from_key(headerKey.data(), headerKey.size(), 2, "MORVANE1", master.data());
    const auto text = [](const Key& key) { return std::string(key.begin(), key.end()); };
    return {{"the password", PASSWORD},
            {"the password's digest", dataDigest(textBytes(PASSWORD))},
            {"the data's digest", dataDigest(textBytes(sample()))},
            {"a run of the data", MARKER},
            {"the master key", text(master)},
            {"the payload key", text(payload)},
            {"the header key", text(headerKey)}};
}

// What is searched for in the freed blocks: a secret from its second byte
// on, as clearing a string leaves all but its first, and the start of that,
// which a copy of the secret's first bytes alone holds too, as a string
// that grew gives up.
std::vector<std::string> partsOf(const std::string& secret) {
    return {secret.substr(1), secret.substr(1, 16)};
}

// How many freed blocks hold a part of the secret.
std::size_t blocksHoldingAPart(const FreedBlockKeeper& keeper, const std::string& secret) {
    std::size_t blocks = 0;
    for (const std::string& part : partsOf(secret)) blocks += keeper.blocksHolding(textBytes(part));
    return blocks;
}

// The data from memory, read once from its start to its end as a pipe's.
class DataStream : public ByteStream {
  public:
    explicit DataStream(const std::string& bytes) : bytes_(bytes) {}
    std::optional<std::size_t> read(std::span<unsigned char> buffer) override {
        const std::size_t count = std::min(buffer.size(), bytes_.size() - at_);
        std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(at_), count, buffer.begin());
        at_ += count;
        return count;
    }

  private:
    const std::string& bytes_;
    std::size_t at_ = 0;
};

// Takes the data in order, as a pipe does, and compares it with what was
// encrypted rather than keeping it, which would give up blocks that hold it.
class ComparingSink : public ByteSink {
  public:
    explicit ComparingSink(const std::string& expected) : expected_(expected) {}
    bool writeAt(std::uint64_t offset, std::span<const unsigned char> bytes) override {
        if (offset != taken_ || bytes.size() > expected_.size() - taken_) return false;
        same_ = same_ && std::equal(bytes.begin(), bytes.end(),
                                    expected_.begin() + static_cast<std::ptrdiff_t>(taken_),
                                    [](unsigned char a, char b) {
                                        return a == static_cast<unsigned char>(b);
                                    });
        taken_ += bytes.size();
        return true;
    }
    bool tookAll() const { return same_ && taken_ == expected_.size(); }

  private:
    const std::string& expected_;
    std::uint64_t taken_ = 0;
    bool same_ = true;
};

struct PathCase {
    OperationWay path;
    const char* name;
};

const PathCase PATHS[] = {
    {OperationWay::EncryptFile, "EncryptAFile"},
    {OperationWay::EncryptPipe, "EncryptAPipesData"},
    {OperationWay::DecryptAfterCheck, "DecryptAfterTheCheck"},
    {OperationWay::DecryptBeforeCheck, "DecryptIntoAnOutputKnownBefore"},
    {OperationWay::Verify, "Verify"},
    {OperationWay::DecryptIntoPipe, "DecryptIntoAPipe"},
};

void PrintTo(const PathCase& c, std::ostream* out) {
    *out << c.name;
}

class SecretsWiped : public ::testing::TestWithParam<PathCase> {};

TEST_P(SecretsWiped, NoFreedBlockHoldsThePasswordAKeyOrTheData) {
    const OperationWay path = GetParam().path;
    const bool encrypt = encrypts(path);
    const TempFolder folder;
    const std::string input = folder.file("plain.bin");
    const std::string encrypted = folder.file("encrypted.bin");
    const std::string decrypted = folder.file("decrypted.bin");
    const std::string data = sample();
    writeFile(input, data);
    if (!encrypt) {
        ASSERT_EQ(encryptFile(input, encrypted, PASSWORD).boxes().back(),
                  successBox("加密", encrypted));
    }
    const bool writesAFile = path != OperationWay::Verify && path != OperationWay::DecryptIntoPipe;
    const std::string output = encrypt ? encrypted : decrypted;

    // The port's own texts are made before the keeping starts and freed after
    // it ends; a copy that the port hands out is the operation's to wipe.
    ScriptedFormPort port;
    port.path = encrypt ? input : encrypted;
    port.password = port.confirm = PASSWORD;
    port.saveDialog = confirmWith(output);
    DataStream stream(data);
    ComparingSink sink(data);
    {
        FreedBlockKeeper keeper;
        runOperation(path, port, stream, sink);
        keeper.stop();
        ASSERT_FALSE(keeper.overflowed());
        const std::vector<std::string> boxes = port.boxes();
        ASSERT_EQ(boxes.size(), 1u);
        ASSERT_EQ(boxes[0].rfind("box 64 ", 0), 0u) << boxes[0];
        // The keeper sees what the operation frees: its copy of the path it
        // read or chose.
        EXPECT_GT(keeper.blocksHolding(textBytes(writesAFile ? output : port.path)), 0u);

        const std::vector<Secret> secrets = secretsOf(encrypted);
        ASSERT_EQ(secrets.size(), 7u);
        for (const Secret& secret : secrets) {
            EXPECT_EQ(blocksHoldingAPart(keeper, secret.bytes), 0u)
                << "freed blocks still hold " << secret.name;
        }
    }
    if (encrypt) {
        EXPECT_EQ(decryptFile(encrypted, decrypted, PASSWORD).boxes().back(),
                  successBox("解密", decrypted));
    }
    if (path == OperationWay::DecryptIntoPipe) {
        EXPECT_TRUE(sink.tookAll());
    } else if (path != OperationWay::Verify) {
        EXPECT_TRUE(readFile(decrypted) == data);
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, SecretsWiped, ::testing::ValuesIn(PATHS),
                         [](const auto& info) { return std::string(info.param.name); });

// Long enough that a string that holds it grows several times as it is read
// a byte at a time, giving up each smaller copy.
std::string longPassword() {
    std::string password;
    for (int i = 0; password.size() < 300; ++i)
        password += "phrase " + std::to_string(i) + " 口令 ";
    return password;
}

#ifndef _WIN32
// Standard input from a pipe that holds these bytes, while it lives.
class StandardInputFrom {
  public:
    explicit StandardInputFrom(const std::string& bytes) : saved_(dup(STDIN_FILENO)) {
        int ends[2];
        if (pipe(ends) != 0) return;
        ready_ = write(ends[1], bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
        close(ends[1]);
        ready_ = dup2(ends[0], STDIN_FILENO) == STDIN_FILENO && ready_;
        close(ends[0]);
    }
    StandardInputFrom(const StandardInputFrom&) = delete;
    StandardInputFrom& operator=(const StandardInputFrom&) = delete;
    ~StandardInputFrom() {
        dup2(saved_, STDIN_FILENO);
        close(saved_);
    }
    bool ready() const { return ready_; }

  private:
    int saved_;
    bool ready_ = false;
};
#endif

// The password's line, read from a file or standard input a byte at a time,
// leaves no copy of itself in the memory given back on the way: not as it
// grows, not when it loses a byte-order mark, not once it is taken into
// locked memory for the run.
TEST(PasswordReading, NoFreedBlockHoldsThePassword) {
    const std::string password = longPassword();
    const TempFolder folder;
    const std::string passwordFile = folder.file("password.txt");
    const struct {
        const char* what;
        std::string content;
        bool fromStandardInput;
    } cases[] = {
        {"a file", password + "\nthe next line", false},
        {"a file with a byte-order mark", "\xEF\xBB\xBF" + password + "\r\n", false},
        {"a file without a line end", password, false},
#ifndef _WIN32
        {"standard input", password + "\nthe data", true},
#endif
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(passwordFile, c.content);
        const std::vector<std::string> arguments =
            c.fromStandardInput
                ? std::vector<std::string>{"decrypt", "x.enc", "--password-stdin"}
                : std::vector<std::string>{"decrypt", "x.enc", "--password-file", passwordFile};
        const ParsedCommandLine parsed = parseCommandLine(arguments);
        ASSERT_TRUE(std::holds_alternative<CommandLine>(parsed));
#ifndef _WIN32
        std::optional<StandardInputFrom> input;
        if (c.fromStandardInput) {
            input.emplace(c.content);
            ASSERT_TRUE(input->ready());
        }
#endif
        FreedBlockKeeper keeper;
        {
            EnteredPasswords entered;
            ASSERT_TRUE(enterPasswords(std::get<CommandLine>(parsed), entered));
            EXPECT_EQ(entered.password.view(), password);
            EXPECT_EQ(entered.confirm.view(), password);
        }
        keeper.stop();
        ASSERT_FALSE(keeper.overflowed());
        EXPECT_EQ(blocksHoldingAPart(keeper, password), 0u);
    }
}

}  // namespace
