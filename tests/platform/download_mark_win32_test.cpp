#include "platform/download_mark_win32.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/unique_handle_win32.h"
#include "platform/wide_text_win32.h"
#include "temp_folder.h"

namespace {

// Whether an output carries its source's mark of the web is decided by the
// flags that the volumes report. Wine's volumes report no named streams, so
// the decision is given the flags of each kind of volume here: those that
// keep streams carry the mark on, the others have none to carry.
TEST(DownloadMark, IsCarriedWhereTheVolumeKeepsNamedStreams) {
    constexpr DWORD FAT_FLAGS = FILE_CASE_PRESERVED_NAMES | FILE_UNICODE_ON_DISK;
    const struct {
        const char* volume;
        DWORD flags;
        bool keeps;
    } volumes[] = {
        {"NTFS",
         FILE_CASE_SENSITIVE_SEARCH | FILE_CASE_PRESERVED_NAMES | FILE_UNICODE_ON_DISK |
             FILE_PERSISTENT_ACLS | FILE_FILE_COMPRESSION | FILE_VOLUME_QUOTAS |
             FILE_SUPPORTS_SPARSE_FILES | FILE_SUPPORTS_REPARSE_POINTS | FILE_SUPPORTS_OBJECT_IDS |
             FILE_SUPPORTS_ENCRYPTION | FILE_NAMED_STREAMS | FILE_SUPPORTS_TRANSACTIONS |
             FILE_SUPPORTS_HARD_LINKS | FILE_SUPPORTS_EXTENDED_ATTRIBUTES |
             FILE_SUPPORTS_OPEN_BY_FILE_ID | FILE_SUPPORTS_USN_JOURNAL,
         true},
        {"ReFS",
         FILE_CASE_SENSITIVE_SEARCH | FILE_CASE_PRESERVED_NAMES | FILE_UNICODE_ON_DISK |
             FILE_PERSISTENT_ACLS | FILE_SUPPORTS_SPARSE_FILES | FILE_SUPPORTS_REPARSE_POINTS |
             FILE_NAMED_STREAMS | FILE_SUPPORTS_OPEN_BY_FILE_ID | FILE_SUPPORTS_USN_JOURNAL |
             FILE_SUPPORTS_INTEGRITY_STREAMS,
         true},
        {"named streams alone", FILE_NAMED_STREAMS, true},
        {"FAT32", FAT_FLAGS, false},
        {"exFAT", FAT_FLAGS, false},
        {"one with access lists and links but no streams",
         FILE_CASE_SENSITIVE_SEARCH | FILE_CASE_PRESERVED_NAMES | FILE_UNICODE_ON_DISK |
             FILE_PERSISTENT_ACLS | FILE_SUPPORTS_REPARSE_POINTS | FILE_SUPPORTS_HARD_LINKS,
         false},
        {"one whose flags cannot be read", 0, false},
    };
    for (const auto& [volume, flags, keeps] : volumes) {
        EXPECT_EQ(keepsNamedStreams(flags), keeps) << volume;
    }
}

// On a volume that keeps no named streams, as each of Wine's, a name with
// a colon is another file's: a mark is neither read from it nor written as
// one.
TEST(DownloadMark, OnAVolumeWithoutStreamsIsNeitherReadNorWritten) {
    TempFolder folder;
    const std::string source = folder.file("下载.enc");
    const std::string output = folder.file("opened.bin");
    writeFile(source, "downloaded");
    writeFile(source + ":Zone.Identifier", "[ZoneTransfer]\r\nZoneId=3\r\n");
    writeFile(output, "decrypted");
    const UniqueFileHandle written(
        CreateFileW(widen(output).c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(written);
    if (keepsNamedStreams(volumeFlagsOf(written.get()))) {
        GTEST_SKIP() << "this volume keeps named streams";
    }
    const std::vector<std::string> before = folder.names();

    EXPECT_EQ(downloadMarkOf(widen(source)), Bytes());
    EXPECT_TRUE(markAsDownloaded(written.get(), widen(output), Bytes{'Z', 'o', 'n', 'e'}));
    EXPECT_EQ(folder.names(), before);
}

}  // namespace
