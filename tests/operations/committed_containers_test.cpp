// Containers committed to tests/fixtures decrypt through the real operation
// to exactly the bytes they hold, so files written by an earlier build, or by
// another implementation of docs/FORMAT.md, keep opening.
#include <gtest/gtest.h>

#include "operations/operation_runs.h"
#include "temp_folder.h"

namespace {

// Byte i is i mod 251, as tests/format_twin.py made the data.
std::string modulo251(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i % 251);
    return bytes;
}

struct CommittedContainer {
    const char* name;
    std::string password;
    std::string data;
};

TEST(CommittedContainers, DecryptToTheBytesTheyHold) {
    const CommittedContainer containers[] = {
        // One segment, written by this program.
        {"container-v1.bin", "correct horse", "Morvane format vector 1\n"},
        // Three segments, written by tests/format_twin.py: the segment index
        // and the last-segment flag in the later nonces are another
        // implementation's reading of the format.
        {"container-v1-three-segments.bin", "三段 fixture 口令", modulo251((2 << 20) + 1000)},
    };
    for (const CommittedContainer& container : containers) {
        SCOPED_TRACE(container.name);
        const TempFolder folder;
        const std::string output = folder.file("decrypted");
        const ScriptedFormPort port = decryptFile(
            std::string(MORVANE_FIXTURES_DIR) + "/" + container.name, output, container.password);
        EXPECT_EQ(port.boxes(), std::vector<std::string>{successBox("解密", output)});
        EXPECT_TRUE(readFile(output) == container.data) << "the decrypted bytes differ";
    }
}

}  // namespace
