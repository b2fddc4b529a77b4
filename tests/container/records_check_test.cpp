// The one check of the records before the data, through a real container:
// each record in its order, and the verdict of the first that fails.
#include <gtest/gtest.h>

#include <string>

#include "container/container_reader.h"
#include "plain_stream.h"

namespace {

const std::string PASSWORD = "口令 pass";

Verdict check(const Bytes& container, RecordsHead& head) {
    const MemorySource source(container);
    ContainerReader reader;
    EXPECT_EQ(reader.open(source, PASSWORD), Verdict::Sound);
    return reader.checkRecords(PASSWORD, head);
}

TEST(RecordsCheck, TheFirstRecordThatFailsGivesTheVerdict) {
    const Bytes data = toBytes("the data");
    const std::string digest = dataDigest(bytesOf(PASSWORD));
    const std::string other = dataDigest(bytesOf("another password"));
    const std::string dataText = dataDigest(data);
    const struct {
        const char* name;
        Bytes stream;
        Verdict verdict;
    } cases[] = {
        {"the records of an encrypted file", encryptedFileStream(PASSWORD, data).bytes(),
         Verdict::Sound},
        {"an empty stream", {}, Verdict::Tampered},
        {"too short for the kind tag", toBytes("abc"), Verdict::Tampered},
        {"another kind tag",
         PlainStream().int32(12345).text(digest).text(dataText).block(data).bytes(),
         Verdict::NotContainer},
        {"another kind tag and another password", PlainStream().int32(12345).text(other).bytes(),
         Verdict::NotContainer},
        {"the kind tag alone", PlainStream().int32(FILE_MAGIC).bytes(), Verdict::Tampered},
        {"cut inside the password's digest",
         PlainStream().int32(FILE_MAGIC).text(digest.substr(0, 31)).bytes(), Verdict::Tampered},
        {"another password's digest",
         PlainStream().int32(FILE_MAGIC).text(other).text(dataText).block(data).bytes(),
         Verdict::WrongPassword},
        {"another password's digest and no data",
         PlainStream().int32(FILE_MAGIC).text(other).bytes(), Verdict::WrongPassword},
        {"no data's digest", PlainStream().int32(FILE_MAGIC).text(digest).bytes(),
         Verdict::Tampered},
        {"no data length", PlainStream().int32(FILE_MAGIC).text(digest).text(dataText).bytes(),
         Verdict::Tampered},
        {"a length short of the rest",
         PlainStream().int32(FILE_MAGIC).text(digest).text(dataText).length(7).raw(data).bytes(),
         Verdict::Tampered},
        {"a length beyond the rest",
         PlainStream().int32(FILE_MAGIC).text(digest).text(dataText).length(9).raw(data).bytes(),
         Verdict::Tampered},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordsHead head;
        EXPECT_EQ(check(sealPlainStream(PASSWORD, c.stream), head), c.verdict);
        EXPECT_FALSE(head.passwordDigest) << "kept once compared";
        if (c.verdict != Verdict::Sound) continue;
        EXPECT_EQ(head.dataDigest, dataText);
        EXPECT_EQ(head.dataLength, data.size());
    }
}

// The records are read from the first segment only once it authenticates.
TEST(RecordsCheck, AFirstSegmentThatFailsIsTampered) {
    const Bytes good = sealPlainStream(PASSWORD, encryptedFileStream(PASSWORD, {}).bytes());
    const struct {
        const char* name;
        Bytes container;
    } cases[] = {
        {"a byte of it altered",
         [&] {
             Bytes bytes = good;
             bytes[88 + 10] ^= 1;
             return bytes;
         }()},
        {"cut short", Bytes(good.begin(), good.end() - 20)},
        {"no segment at all, a size no writer makes", Bytes(good.begin(), good.begin() + 88)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordsHead head;
        EXPECT_EQ(check(c.container, head), Verdict::Tampered);
        EXPECT_FALSE(head.magic);
    }
}

}  // namespace
