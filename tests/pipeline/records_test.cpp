// The records of an encrypted file through the pipelines: written by
// sealFile from an input file, read back by checkRecords and openData.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <utility>

#include "another_program.h"
#include "container/container_writer.h"
#include "pipeline/container_file.h"
#include "pipeline/file_bytes.h"
#include "pipeline/open_data.h"
#include "pipeline/seal_file.h"
#include "plain_stream.h"
#include "temp_folder.h"

namespace {

constexpr std::size_t MIB = std::size_t{1} << 20;
constexpr std::size_t HEADER = 88;
constexpr std::size_t TAG = 16;
constexpr std::size_t RECORDS = 4 + 32 + 32 + 8;
const std::string PASSWORD = "口令 pass";
const OperationSettings SETTINGS = {OperationSettings::standard().threads, KdfCost::cheapest()};

Bytes pattern(std::size_t size) {
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<unsigned char>(i * 7 + i / 251);
    return bytes;
}

class RecordsTest : public testing::Test {
  protected:
    TempFolder folder;
    const std::string input = folder.file("input.bin");
    const std::string path = folder.file("c.enc");

    SealOutcome seal(
        const Bytes& data, const DataProgress& progress = [](std::uint64_t) {}) {
        writeFile(input, std::string(data.begin(), data.end()));
        const std::optional<InputFile> file = InputFile::open(input);
        std::optional<ReplacingFile> output = ReplacingFile::create(path);
        EXPECT_TRUE(file && output);
        if (!file || !output) return SealOutcome::OutputFailed;
        FileSink sink(*output);
        ContainerWriter writer(sink);
        EXPECT_TRUE(writer.start(PASSWORD, SETTINGS.cost));
        const SealOutcome outcome = sealFile(*file, writer, SETTINGS, progress);
        if (outcome == SealOutcome::Sealed) {
            EXPECT_TRUE(output->commit(path, ExistingTarget::Replace));
        }
        return outcome;
    }

    // Reads the records as decryption does and writes the data to `copy`.
    std::pair<Verdict, RecordsHead> open(const std::string& copy) {
        ContainerFile container;
        EXPECT_EQ(container.open(path, PASSWORD), Verdict::Sound);
        RecordsHead head;
        const Verdict records = container.reader().checkRecords(PASSWORD, head);
        if (records != Verdict::Sound) return {records, head};
        std::optional<ReplacingFile> file = ReplacingFile::create(copy);
        FileSink sink(*file);
        const OpenedData opened =
            openData(container.reader(), head, &sink, SETTINGS, [](std::uint64_t) {});
        if (opened.verdict == Verdict::Sound) {
            EXPECT_TRUE(opened.written && file->commit(copy, ExistingTarget::Keep));
        }
        return {opened.verdict, head};
    }
};

TEST_F(RecordsTest, EncryptedFilesRoundTripWhateverTheDataSize) {
    const struct {
        const char* name;
        std::size_t data;
        std::size_t segments;
    } cases[] = {
        {"no data", 0, 1},
        {"one byte", 1, 1},
        {"a stream of exactly one segment", MIB - RECORDS, 1},
        {"one byte into a second segment", MIB - RECORDS + 1, 2},
        {"a stream of exactly two segments", 2 * MIB - RECORDS, 2},
        {"a last segment that only ends the data's first chunk", MIB, 2},
        {"a last segment that begins a second chunk", MIB + 1, 2},
        {"a stream of exactly a batch and one", 17 * MIB - RECORDS, 17},
        {"more than two batches", 40 * MIB + 3, 41},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes data = pattern(c.data);
        ASSERT_EQ(seal(data), SealOutcome::Sealed);
        EXPECT_EQ(std::filesystem::file_size(fsPath(path)),
                  HEADER + RECORDS + c.data + c.segments * TAG);
        // Byte for byte the records that docs/FORMAT.md lays out.
        const PlainStreamRead stream = readPlainStream(path, PASSWORD);
        EXPECT_TRUE(stream.complete);
        EXPECT_TRUE(stream.stream == encryptedFileStream(PASSWORD, data).bytes());

        EXPECT_EQ(parseRecordsHead(stream.stream).passwordDigest, dataDigest(bytesOf(PASSWORD)));

        const std::string copy = folder.file("copy " + std::to_string(c.data));
        const auto [verdict, head] = open(copy);
        EXPECT_EQ(verdict, Verdict::Sound);
        EXPECT_EQ(head.magic, FILE_MAGIC);
        EXPECT_EQ(head.dataLength, c.data);
        EXPECT_TRUE(readFile(copy) == std::string(data.begin(), data.end()));
    }
}

// The data is the last record, so its length must be the rest of the stream:
// FILE_MAGIC, two digests, a length the writer chose, and six bytes.
TEST_F(RecordsTest, ALengthThatIsNotTheRestOfTheStreamIsRefused) {
    const struct {
        std::uint64_t length;
        bool fills;
    } cases[] = {
        {6, true},
        {5, false},
        {7, false},
        {std::uint64_t{1} << 62, false},
        {~std::uint64_t{0}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        const Bytes stream = PlainStream()
                                 .int32(FILE_MAGIC)
                                 .text(std::string(64, 'd'))
                                 .length(c.length)
                                 .text("abcdef")
                                 .bytes();
        ASSERT_TRUE(writePlainStream(path, PASSWORD, stream));
        EXPECT_EQ(parseRecordsHead(stream).dataFills(stream.size()), c.fills);
    }
    // A stream too short for the head has none of what it lacks.
    const RecordsHead cut = parseRecordsHead(PlainStream().int32(FILE_MAGIC).text("abc").bytes());
    EXPECT_EQ(cut.magic, FILE_MAGIC);
    EXPECT_FALSE(cut.passwordDigest);
    EXPECT_FALSE(cut.dataFills(7));
}

TEST_F(RecordsTest, DataThatIsNotWhatItsDigestSaysIsTampered) {
    const Bytes data = pattern(3 * MIB);
    const Bytes stream = PlainStream()
                             .int32(FILE_MAGIC)
                             .text(dataDigest(bytesOf(PASSWORD)))
                             .text(dataDigest(pattern(3 * MIB - 1)))
                             .block(data)
                             .bytes();
    ASSERT_TRUE(writePlainStream(path, PASSWORD, stream));
    EXPECT_EQ(open(folder.file("copy")).first, Verdict::Tampered);
    EXPECT_FALSE(std::filesystem::exists(fsPath(folder.file("copy"))));
}

// The progress report after each batch is where the test plays another
// program, with the input half read: what it changes, it changes in the
// half still to be read, so that what is sealed would be a mix.
TEST_F(RecordsTest, AnInputChangedWhileItIsReadFailsAndOneOnlyLookedAtDoesNot) {
    const Bytes data = pattern(40 * MIB);
    const std::uint64_t unread = data.size() - 7;
    std::optional<std::fstream> keptOpen;
    const struct {
        const char* what;
        std::function<void()> meanwhile;
        SealOutcome outcome;
    } cases[] = {
        {"grows", [&] { std::filesystem::resize_file(fsPath(input), data.size() + 1); },
         SealOutcome::InputFailed},
        {"shrinks", [&] { std::filesystem::resize_file(fsPath(input), 30 * MIB); },
         SealOutcome::InputFailed},
        {"written in place, its size kept", [&] { writeInPlace(input, unread, "changed"); },
         SealOutcome::InputFailed},
#ifndef _WIN32
        {"written in place, its time of last write put back",
         [&] { writeInPlaceAndPutTheTimeBack(input, unread, "changed"); },
         SealOutcome::InputFailed},
#endif
        {"read by another program", [&] { readWhole(input); }, SealOutcome::Sealed},
        {"opened by another program to write, which writes nothing",
         [&] {
             keptOpen.emplace(fsPath(input), std::ios::in | std::ios::out | std::ios::binary);
             EXPECT_TRUE(keptOpen->is_open());
         },
         SealOutcome::Sealed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        keptOpen.reset();
        bool done = false;
        const SealOutcome outcome = seal(data, [&](std::uint64_t read) {
            if (read < 20 * MIB || std::exchange(done, true)) return;
            c.meanwhile();
        });
        ASSERT_TRUE(done);
        EXPECT_EQ(outcome, c.outcome);
        if (outcome != SealOutcome::Sealed) continue;
        const std::string copy = folder.file("copy");
        EXPECT_EQ(open(copy).first, Verdict::Sound);
        EXPECT_TRUE(readFile(copy) == std::string(data.begin(), data.end()));
        std::filesystem::remove(fsPath(copy));
    }
}

}  // namespace
