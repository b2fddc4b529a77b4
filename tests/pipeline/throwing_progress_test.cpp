// A progress report that throws stops every thread of the pipeline where it
// is, and the exception is thrown on to the caller once they have stopped:
// the rest of the file is neither read nor written.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "container/container_writer.h"
#include "pipeline/seal_file.h"
#include "platform/files.h"
#include "temp_folder.h"

namespace {

constexpr std::uint64_t MIB = std::uint64_t{1} << 20;
constexpr std::uint64_t SEGMENTS = 512;

struct Stop {};

// Takes every write and keeps only their count.
class CountingSink : public ByteSink {
  public:
    bool writeAt(std::uint64_t, std::span<const unsigned char>) override {
        ++writes;
        return true;
    }
    std::uint64_t writes = 0;
};

TEST(ThrowingProgress, StopsEveryThreadAndIsThrownOn) {
    TempFolder folder;
    const std::string input = folder.file("input.bin");
    writeFile(input, "");
    std::filesystem::resize_file(fsPath(input), SEGMENTS * MIB);
    const std::optional<InputFile> file = InputFile::open(input);
    ASSERT_TRUE(file);
    CountingSink sink;
    ContainerWriter writer(sink);
    ASSERT_TRUE(writer.start("password", KdfCost::cheapest()));
    // The caller's thread and one more: the other goes on alone only while
    // the caller's report is under way.
    const OperationSettings settings = {2, KdfCost::cheapest()};
    EXPECT_THROW((void)sealFile(*file, writer, settings, [](std::uint64_t) { throw Stop(); }),
                 Stop);
    // The header, and the segments under way or taken ahead of the digest
    // when the report threw, some tens of them.
    EXPECT_LT(sink.writes, SEGMENTS / 2);
}

}  // namespace
