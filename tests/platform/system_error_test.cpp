// The system's reason for a failed call goes with the failure, from the
// call that failed: each file keeps its own, whatever fails elsewhere in
// the process meanwhile.
#include "platform/system_error.h"

#include <gtest/gtest.h>

#include "missing_file_error.h"
#include "platform/files.h"
#include "temp_folder.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <cstring>
#endif

namespace {

#ifdef _WIN32
const std::error_code DISK_FULL(ERROR_DISK_FULL, std::system_category());
#else
const std::error_code DISK_FULL(ENOSPC, std::system_category());
#endif

TEST(SystemError, EachFailureKeepsItsOwnReason) {
    TempFolder folder;
    const std::string file = folder.file("a file");
    writeFile(file, "x");
    const Result<InputFile> missing = InputFile::open(folder.file("not there"));
    // A folder that is a file: another reason, from another call.
    const Result<ReplacingFile> output = ReplacingFile::create(file + "/output");
    const Result<InputFile> opened = InputFile::open(file);
    ASSERT_FALSE(missing);
    ASSERT_FALSE(output);
    ASSERT_TRUE(opened);
    EXPECT_EQ(missing.error(), MISSING_FILE);
    EXPECT_TRUE(output.error());
    EXPECT_NE(output.error(), MISSING_FILE);
    EXPECT_EQ(opened.error(), std::error_code());
    EXPECT_EQ(opened->failure(), std::error_code()) << "no read failed";
}

// In the system's words, without a stop or a line end after them; nothing
// where no call failed.
TEST(SystemError, IsTheSystemsText) {
    EXPECT_EQ(systemReason({}), "");
    const std::string reason = systemReason(DISK_FULL);
    ASSERT_FALSE(reason.empty());
#ifndef _WIN32
    EXPECT_EQ(reason, std::strerror(ENOSPC));
#endif
    for (const char end : {'.', '\n', '\r', ' '}) EXPECT_NE(reason.back(), end) << reason;
}

}  // namespace
