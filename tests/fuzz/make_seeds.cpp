// Writes the fuzz targets' seed corpora into the folder given, one subfolder
// per target, with the tests' own writers: containers from CipherFile under
// the fuzz password at the cheapest cost, hex texts from TextCipher. The
// containers share the segments harness's salt and nonce prefix (see
// fixed_randomness.h), so their payloads authenticate behind its header.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/container_records.h"
#include "fuzz/fixed_randomness.h"
#include "password_memory/text_cipher.h"
#include "platform/data_digest.h"
#include "platform/files.h"

namespace {

constexpr std::size_t MiB = std::size_t{1} << 20;
constexpr std::size_t HEADER_SIZE = 88;
constexpr std::size_t RECORDS_BEFORE_BLOCK = 4 + 2 * DIGEST_LENGTH + 8;

Bytes bytesOf(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

Bytes pattern(std::size_t size) {
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<unsigned char>(i % 251);
    return bytes;
}

// A plain stream, as the records' write calls lay it out.
class Stream {
  public:
    Stream& int32(std::int32_t value) { return number(static_cast<std::uint32_t>(value), 4); }
    Stream& text(std::string_view text) {
        bytes_.insert(bytes_.end(), text.begin(), text.end());
        return *this;
    }
    Stream& length(std::uint64_t value) { return number(value, 8); }
    Stream& raw(std::span<const unsigned char> bytes) {
        bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
        return *this;
    }
    Stream& block(std::span<const unsigned char> bytes) { return length(bytes.size()).raw(bytes); }
    const Bytes& bytes() const { return bytes_; }

  private:
    Stream& number(std::uint64_t value, std::size_t size) {
        for (std::size_t i = 0; i < size; ++i)
            bytes_.push_back(static_cast<unsigned char>(value >> (8 * i)));
        return *this;
    }
    Bytes bytes_;
};

// The four records of an encrypted file of these data bytes.
Stream encryptedFile(const Bytes& data) {
    return Stream()
        .int32(FILE_MAGIC)
        .text(dataDigest(bytesOf(FUZZ_PASSWORD)))
        .text(dataDigest(data))
        .block(data);
}

struct Seed {
    const char* name;
    Stream stream;
};

std::vector<Seed> containerSeeds() {
    const std::string passwordDigest = dataDigest(bytesOf(FUZZ_PASSWORD));
    const Bytes data = bytesOf("Morvane fuzz seed\n");
    return {
        {"empty-stream", Stream()},
        {"empty-data", encryptedFile({})},
        {"short-data", encryptedFile(data)},
        {"data-of-1000-bytes", encryptedFile(pattern(1000))},
        {"stream-of-one-whole-segment", encryptedFile(pattern(MiB - RECORDS_BEFORE_BLOCK))},
        {"stream-into-a-second-segment", encryptedFile(pattern(MiB - RECORDS_BEFORE_BLOCK + 100))},
        {"other-magic",
         Stream().int32(12345).text(passwordDigest).text(dataDigest(data)).block(data)},
        {"cut-after-the-password-digest", Stream().int32(FILE_MAGIC).text(passwordDigest)},
        {"block-longer-than-the-stream", Stream()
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
    if (!writeWholeFile(path.string(), bytes)) fail("cannot write " + path.string());
}

Bytes sealed(const std::filesystem::path& path, const Bytes& stream) {
    CipherFile::Opened opened =
        CipherFile::open(path.string(), FileMode::Rewrite, FUZZ_PASSWORD, KdfCost::cheapest());
    if (!opened.file) fail("cannot create " + path.string());
    opened.file->writeText({reinterpret_cast<const char*>(stream.data()), stream.size()});
    if (!opened.file->close()) fail("cannot write " + path.string());
    std::optional<Bytes> container = readWholeFile(path.string());
    if (!container) fail("cannot read " + path.string());
    return *container;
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
        const Bytes container =
            sealed(folder / "container_file_fuzz" / seed.name, seed.stream.bytes());
        write(folder / "container_segments_fuzz" / seed.name,
              std::span(container).subspan(HEADER_SIZE));
        write(folder / "container_stream_fuzz" / seed.name, seed.stream.bytes());
    }

    // A mutation seldom alters one of the few bytes of a container's second
    // segment among its million in the first, so without this seed the
    // fuzzers would not see a later segment fail while the block is read.
    const char* altered = "second-segment-altered";
    Bytes container = sealed(folder / "container_file_fuzz" / altered,
                             encryptedFile(pattern(MiB - RECORDS_BEFORE_BLOCK + 100)).bytes());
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
