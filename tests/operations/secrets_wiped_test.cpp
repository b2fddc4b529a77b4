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

#include <array>

#include "container/data_digest.h"
#include "container_header.h"
#include "operations/freed_block_keeper.h"
#include "operations/operation_runs.h"
#include "platform/text_bytes.h"
#include "temp_folder.h"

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

enum class Operation { Encrypt, Decrypt };

void PrintTo(Operation operation, std::ostream* out) {
    *out << (operation == Operation::Encrypt ? "encrypt" : "decrypt");
}

class SecretsWiped : public ::testing::TestWithParam<Operation> {};

TEST_P(SecretsWiped, NoFreedBlockHoldsThePasswordAKeyOrTheData) {
    const bool encrypt = GetParam() == Operation::Encrypt;
    const TempFolder folder;
    const std::string input = folder.file("plain.bin");
    const std::string encrypted = folder.file("encrypted.bin");
    const std::string decrypted = folder.file("decrypted.bin");
    writeFile(input, sample());
    if (!encrypt) {
        ASSERT_EQ(encryptFile(input, encrypted, PASSWORD).boxes().back(),
                  successBox("加密", encrypted));
    }
    const std::string output = encrypt ? encrypted : decrypted;

    // The port's own texts are made before the keeping starts and freed after
    // it ends; a copy that the port hands out is the operation's to wipe.
    ScriptedFormPort port;
    port.path = encrypt ? input : encrypted;
    port.password = port.confirm = PASSWORD;
    port.saveDialog = confirmWith(output);
    {
        FreedBlockKeeper keeper;
        if (encrypt) {
            EncryptOperation(port, cheapestSettings()).run();
        } else {
            DecryptOperation(port, cheapestSettings()).run();
        }
        keeper.stop();
        ASSERT_FALSE(keeper.overflowed());
        ASSERT_EQ(port.boxes(),
                  std::vector<std::string>{successBox(encrypt ? "加密" : "解密", output)});
        // The keeper sees what the operation frees: its copy of the chosen path.
        EXPECT_GT(keeper.blocksHolding(textBytes(output)), 0u);

        const std::vector<Secret> secrets = secretsOf(encrypted);
        ASSERT_EQ(secrets.size(), 7u);
        for (const Secret& secret : secrets) {
            EXPECT_EQ(keeper.blocksHolding(textBytes(secret.bytes)), 0u)
                << "freed blocks still hold " << secret.name;
        }
    }
    if (!encrypt) {
        EXPECT_EQ(readFile(decrypted), sample());
    }
}

INSTANTIATE_TEST_SUITE_P(Operations, SecretsWiped,
                         ::testing::Values(Operation::Encrypt, Operation::Decrypt),
                         [](const auto& info) {
                             return info.param == Operation::Encrypt ? "Encrypt" : "Decrypt";
                         });

}  // namespace
