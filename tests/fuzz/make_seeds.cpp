// Writes the fuzz targets' seed corpora into the folder given, one subfolder
// per target, with the tests' own writers: containers sealed by sealPlainStream under
// the fuzz password at the cheapest cost, hex texts from TextCipher. The
// containers share the segments harness's salt and nonce prefix (see
// fixed_randomness.h), so their payloads authenticate behind its header.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/container_records.h"
#include "fuzz/fixed_randomness.h"
#include "password_memory/text_cipher.h"
#include "plain_stream.h"

namespace {

constexpr std::size_t MIB = std::size_t{1} << 20;

Bytes pattern(std::size_t size) {
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<unsigned char>(i % 251);
    return bytes;
}

// The four records of an encrypted file of these data bytes.
PlainStream encryptedFile(const Bytes& data) {
    return encryptedFileStream(FUZZ_PASSWORD, data);
}

struct Seed {
    const char* name;
    PlainStream stream;
};

std::vector<Seed> containerSeeds() {
    const std::string passwordDigest = dataDigest(bytesOf(FUZZ_PASSWORD));
    const std::string_view seed = "Morvane fuzz seed\n";
    const Bytes data(seed.begin(), seed.end());
    return {
        {"empty-stream", PlainStream()},
        {"empty-data", encryptedFile({})},
        {"short-data", encryptedFile(data)},
        {"data-of-1000-bytes", encryptedFile(pattern(1000))},
        {"stream-of-one-whole-segment", encryptedFile(pattern(MIB - RECORDS_HEAD_SIZE))},
        {"stream-into-a-second-segment", encryptedFile(pattern(MIB - RECORDS_HEAD_SIZE + 100))},
        {"other-magic",
         PlainStream().int32(12345).text(passwordDigest).text(dataDigest(data)).block(data)},
        {"cut-after-the-password-digest", PlainStream().int32(FILE_MAGIC).text(passwordDigest)},
        {"block-longer-than-the-stream", PlainStream()
                                             .int32(FILE_MAGIC)
                                             .text(passwordDigest)
                                             .text(dataDigest(data))
                                             .length(data.size() + 1)
                                             .raw(data)},
    };
}

struct TextSeed {
    const char* name;
    std::string key;
    std::string text;  // a plain text, enciphered for the seed unless `asIs`
    bool asIs = false;
};

std::string allBytes() {
    std::string bytes;
    for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
    return bytes;
}

std::vector<TextSeed> textSeeds() {
    return {
        {"empty", "", ""},
        {"password", "1234", "password"},
        {"chinese", "0000", "已加密_密码"},
        {"all-bytes", "9876", allBytes()},
        {"key-of-all-bytes", allBytes().substr(0, 255), "hunter2"},
        {"lower-case-without-commas", "1234", "54abe5ecb8dd95b6", true},
        {"odd-digit-count", "1234", "54,AB,E", true},
        {"not-hex", "1234", "zz,g0,,,", true},
    };
}

void fail(const std::string& what) {
    std::fprintf(stderr, "make_seeds: %s\n", what.c_str());
    std::exit(1);
}

void write(const std::filesystem::path& path, std::span<const unsigned char> bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) fail("cannot write " + path.string());
}

Bytes sealed(const Bytes& stream) {
    const Bytes container = sealPlainStream(FUZZ_PASSWORD, stream);
    if (container.empty()) fail("cannot seal a container");
    return container;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) fail("usage: make_seeds FOLDER");
    useFixedRandomness();
    const std::filesystem::path folder = argv[1];
    for (const char* target : {"container_file_fuzz", "container_segments_fuzz",
                               "container_stream_fuzz", "text_cipher_fuzz"}) {
        std::filesystem::create_directories(folder / target);
    }

    for (const Seed& seed : containerSeeds()) {
        const Bytes container = sealed(seed.stream.bytes());
        write(folder / "container_file_fuzz" / seed.name, container);
        write(folder / "container_segments_fuzz" / seed.name,
              std::span(container).subspan(HEADER_SIZE));
        write(folder / "container_stream_fuzz" / seed.name, seed.stream.bytes());
    }

    // A mutation seldom alters one of the few bytes of a container's second
    // segment among its million in the first, so without this seed the
    // fuzzers would not see a later segment fail while the block is read.
    const char* altered = "second-segment-altered";
    Bytes container = sealed(encryptedFile(pattern(MIB - RECORDS_HEAD_SIZE + 100)).bytes());
    container.back() ^= 1;
    write(folder / "container_file_fuzz" / altered, container);
    write(folder / "container_segments_fuzz" / altered, std::span(container).subspan(HEADER_SIZE));

    const TextCipher cipher;
    for (const TextSeed& seed : textSeeds()) {
        const std::string text = seed.asIs ? seed.text : cipher.encipherToHex(seed.text, seed.key);
        const std::string input = static_cast<char>(seed.key.size()) + seed.key + text;
        write(folder / "text_cipher_fuzz" / seed.name, bytesOf(input));
    }
    return 0;
}
