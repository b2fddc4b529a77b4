// Keys derived ahead, as a run of several files derives them, are taken only
// with the header they were derived for: a writer takes that header, with
// its salt and nonce prefix; a reader takes them for a container that
// begins with that header when it is opened, and derives its own for any
// other, so that a file replaced after its keys were derived is still
// opened under its own, or refused as it would be.
#include "container/derived_keys.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "container/container_writer.h"
#include "memory_bytes.h"
#include "plain_stream.h"

namespace {

const std::string PASSWORD = "口令 derived ahead";
const std::string ANOTHER = "another password";

Header headerOf(const Bytes& container) {
    Header header{};
    std::copy_n(container.begin(), header.size(), header.begin());
    return header;
}

Bytes sealedWith(std::string_view password, const DerivedKeys* derived) {
    const Bytes data = toBytes("the data");
    MemorySink sink;
    ContainerWriter writer(sink);
    if (!writer.start(password, KdfCost::cheapest(), derived)) return {};
    sealSegments(writer, encryptedFileStream(password, data).bytes());
    return sink.bytes;
}

TEST(DerivedKeys, AWriterTakesThemWithTheirHeader) {
    const std::optional<Header> fresh = newHeader(KdfCost::cheapest());
    ASSERT_TRUE(fresh);
    const struct {
        const char* what;
        std::string derivedUnder;
        Verdict opened;
    } cases[] = {
        {"under the password", PASSWORD, Verdict::Sound},
        // Taken as they are: the header signed with them fails under the password.
        {"under another password", ANOTHER, Verdict::WrongPassword},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::unique_ptr<DerivedKeys> derived = deriveAhead(c.derivedUnder, *fresh);
        ASSERT_TRUE(derived);
        const Bytes container = sealedWith(PASSWORD, derived.get());
        ASSERT_FALSE(container.empty());
        // The salt, the nonce prefix and the cost are the derived header's.
        EXPECT_TRUE(
            std::equal(fresh->begin(), fresh->begin() + HEADER_SIGNED_SIZE, container.begin()));
        const PlainStreamRead read = readPlainStream(container, PASSWORD);
        EXPECT_EQ(read.opened, c.opened);
        EXPECT_EQ(read.complete, c.opened == Verdict::Sound);
    }
}

TEST(DerivedKeys, AReaderTakesThemOnlyForTheHeaderTheyWereDerivedFor) {
    const Bytes first = sealedWith(PASSWORD, nullptr);
    const Bytes second = sealedWith(PASSWORD, nullptr);
    const std::unique_ptr<DerivedKeys> ofFirst = deriveAhead(PASSWORD, headerOf(first));
    const std::unique_ptr<DerivedKeys> ofFirstUnderAnother = deriveAhead(ANOTHER, headerOf(first));
    ASSERT_TRUE(ofFirst && ofFirstUnderAnother);
    const struct {
        const char* what;
        const Bytes& container;
        const DerivedKeys* derived;
        Verdict opened;
    } cases[] = {
        {"its own header", first, ofFirst.get(), Verdict::Sound},
        {"another header: the reader derives its own", second, ofFirst.get(), Verdict::Sound},
        // Taken as they are for their own header.
        {"its own header, derived under another password", first, ofFirstUnderAnother.get(),
         Verdict::WrongPassword},
        {"another header, derived under another password", second, ofFirstUnderAnother.get(),
         Verdict::Sound},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const MemorySource source(c.container);
        ContainerReader reader;
        EXPECT_EQ(reader.open(source, PASSWORD, c.derived), c.opened);
        if (c.opened == Verdict::Sound) {
            EXPECT_TRUE(readPlainStream(reader).complete);
        }
    }
}

}  // namespace
