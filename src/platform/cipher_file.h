#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "files.h"

enum class FileMode { Read, Rewrite };

// Why a container did not open for reading.
enum class OpenFailure {
    None,
    Unreadable,     // missing, or cannot be opened or read
    NotContainer,   // no container header, unknown version, parameters out of bounds
    WrongPassword,  // the header's MAC fails under this password
    CannotCreate,   // Rewrite: the output cannot be created
};

// Argon2id cost of a new container. Readers take the cost from the header.
struct KdfCost {
    std::uint64_t opslimit;
    std::size_t memlimit;
    static KdfCost standard();  // about a second on a desktop
    static KdfCost cheapest();  // for tests only
};

// A password-protected file holding one stream of records. See docs/FORMAT.md.
// Reads fail (return nothing) when the stream does not authenticate: altered,
// reordered, truncated or extended. Writes go to a ReplacingFile, so the
// target changes only when close() succeeds.
class CipherFile {
public:
    struct Opened;
    [[nodiscard]] static Opened open(const std::string& path, FileMode mode,
                                     std::string_view password,
                                     KdfCost cost = KdfCost::standard());
    CipherFile(CipherFile&&) noexcept;
    CipherFile& operator=(CipherFile&&) noexcept;
    ~CipherFile();

    void writeInt32(std::int32_t value);
    void writeText(std::string_view text);
    // A u64 little-endian length, then the bytes.
    void writeBlock(std::span<const unsigned char> bytes);

    [[nodiscard]] std::optional<std::int32_t> readInt32();
    [[nodiscard]] std::optional<std::string> readText(std::size_t count);
    // Refuses a length that does not fit the file before allocating anything.
    [[nodiscard]] std::optional<Bytes> readBlock();

    // Rewrite: true when every write succeeded and the file is in place.
    // Read: true.
    [[nodiscard]] bool close();

private:
    struct State;
    explicit CipherFile(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

struct CipherFile::Opened {
    std::optional<CipherFile> file;
    OpenFailure failure = OpenFailure::None;
};
