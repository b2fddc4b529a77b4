// The keys of a run of several files, derived ahead side by side: each file
// gets the keys of its own header, a new one with a salt of its own to
// encrypt, the one its file begins with to decrypt, and as many derive at
// once as the CPUs and the memory budget allow.
#include "pipeline/key_derivations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "plain_stream.h"
#include "temp_folder.h"

namespace {

const std::string PASSWORD = "口令 of the set";
constexpr std::size_t MIB = std::size_t{1} << 20;

TEST(KeyDerivations, AsManyAtOnceAsTheCpusAndTheBudgetAllow) {
    const struct {
        std::size_t cpus;
        std::size_t memlimit;
        std::size_t atOnce;
    } cases[] = {
        {15, 256 * MIB, 4},  {2, 256 * MIB, 2},  {15, 300 * MIB, 3},
        {15, 1024 * MIB, 1}, {15, 8 * 1024, 15}, {1, 8 * 1024, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.cpus) + " CPUs, " + std::to_string(c.memlimit) + " bytes");
        EXPECT_EQ(derivationsAtOnce(c.cpus, c.memlimit), c.atOnce);
    }
}

bool sameKey(const SecretKey& a, const SecretKey& b) {
    return std::equal(a.data(), a.data() + SecretKey::SIZE, b.data());
}

TEST(KeyDerivations, EachFileGetsTheKeysOfItsOwnNewHeader) {
    const std::vector<bool> leftOut = {false, true, false, false, false, false, false};
    const std::vector<std::optional<Header>> headers =
        KeyDerivations::newHeaders(leftOut, KdfCost::cheapest());
    ASSERT_EQ(headers.size(), leftOut.size());
    std::set<std::string> salts;
    for (std::size_t i = 0; i < headers.size(); ++i) {
        ASSERT_EQ(headers[i].has_value(), !leftOut[i]);
        if (!headers[i]) continue;
        EXPECT_EQ(headerCost(*headers[i]), KdfCost::cheapest());
        const auto salt = headerSalt(*headers[i]);
        salts.insert(std::string(salt.begin(), salt.end()));
    }
    EXPECT_EQ(salts.size(), 6u);

    // Fewer threads than files, so that some wait for their turn.
    KeyDerivations derivations(headers, LockedText(std::string(PASSWORD)), 3);
    for (std::size_t i = 0; i < headers.size(); ++i) {
        SCOPED_TRACE(i);
        const std::unique_ptr<DerivedKeys> derived = derivations.take(i);
        ASSERT_EQ(derived != nullptr, headers[i].has_value());
        if (!derived) continue;
        EXPECT_TRUE(derived->header == *headers[i]);
        ContainerKeys expected;
        ASSERT_TRUE(deriveKeys(PASSWORD, *headers[i], expected));
        EXPECT_TRUE(sameKey(derived->keys.payload, expected.payload));
        EXPECT_TRUE(sameKey(derived->keys.header, expected.header));
    }
}

// A file to decrypt is derived for the header it begins with, once that is
// known to be a header a reader takes: no other file's cost is spent.
TEST(KeyDerivations, AFileToDecryptIsDerivedForTheHeaderItBeginsWith) {
    const TempFolder folder;
    const Bytes container = sealPlainStream(PASSWORD, encryptedFileStream(PASSWORD, {}).bytes());
    const std::string sealed(container.begin(), container.end());
    std::string costly = sealed;
    costly[20] = '\x01';  // the memlimit's highest byte: far past the bounds
    std::string unmarked = sealed;
    unmarked[0] ^= 1;  // its magic, its cost sound
    const struct {
        const char* what;
        std::string name;
        std::optional<std::string> content;  // none: no such file
        bool leftOut;
        bool derived;
    } cases[] = {
        {"a container", "a.enc", sealed, false, true},
        {"no container", "plain.txt", std::string(200, 'p'), false, false},
        {"a cost past the bounds", "costly.enc", costly, false, false},
        {"a container's header but for its magic", "unmarked.enc", unmarked, false, false},
        {"missing", "missing.enc", std::nullopt, false, false},
        {"left out", "left.enc", sealed, true, false},
        {"a container after the others", "b.enc", sealed, false, true},
    };
    std::vector<std::string> paths;
    std::vector<bool> leftOut;
    for (const auto& c : cases) {
        paths.push_back(folder.file(c.name));
        leftOut.push_back(c.leftOut);
        if (c.content) writeFile(paths.back(), *c.content);
    }
    const std::vector<std::optional<Header>> headers = KeyDerivations::headersOf(paths, leftOut);
    ASSERT_EQ(headers.size(), paths.size());
    KeyDerivations derivations(headers, LockedText(std::string(PASSWORD)), 2);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].what);
        const std::unique_ptr<DerivedKeys> derived = derivations.take(i);
        EXPECT_EQ(derived != nullptr, cases[i].derived);
        if (derived) {
            EXPECT_TRUE(std::equal(
                derived->header.begin(), derived->header.end(), sealed.begin(),
                [](unsigned char a, char b) { return a == static_cast<unsigned char>(b); }));
        }
    }
}

}  // namespace
