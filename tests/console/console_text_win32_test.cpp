#include "console/console_text_win32.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// One ReadConsoleW as a console gives it: what was typed, or a failure with
// its reason; a read may also return without setting its count.
struct Read {
    std::wstring typed;
    DWORD error = 0;  // fails with this when not 0
    bool setsCount = true;
};

// Reads through the steps; a read past them fails.
ConsoleLine readThrough(const std::vector<Read>& reads, std::string& line) {
    std::size_t next = 0;
    return readConsoleLine(
        [&](wchar_t* piece, DWORD size, DWORD& got) {
            if (next == reads.size()) {
                SetLastError(ERROR_INVALID_HANDLE);
                return false;
            }
            const Read& read = reads[next++];
            if (read.error != 0) {
                SetLastError(read.error);
                return false;
            }
            const std::wstring typed = read.typed.substr(0, size);
            typed.copy(piece, typed.size());
            if (read.setsCount) got = static_cast<DWORD>(typed.size());
            return true;
        },
        line);
}

// What Ctrl+C does to a read depends on the console and on whether the
// process gets its Ctrl+C event: any of its forms ends the line as
// cancelled, with nothing of what was typed before it.
TEST(ReadConsoleLine, CtrlCInAnyOfItsFormsCancelsTheLine) {
    const struct {
        const char* name;
        std::vector<Read> reads;
        ConsoleLine outcome;
        std::string line;
    } cases[] = {
        {"one read", {{L"secret\r\n"}}, ConsoleLine::Read, "secret"},
        {"several reads", {{L"sec"}, {L"ret 密码"}, {L"\r\n"}}, ConsoleLine::Read, "secret 密码"},
        {"aborted", {{L"sec"}, {L"", ERROR_OPERATION_ABORTED}}, ConsoleLine::Cancelled, ""},
        {"nothing read", {{L"sec"}, {L""}}, ConsoleLine::Cancelled, ""},
        {"count not set", {{L"sec"}, {L"ret", 0, false}}, ConsoleLine::Cancelled, ""},
        {"aborted at once", {{L"", ERROR_OPERATION_ABORTED}}, ConsoleLine::Cancelled, ""},
        {"failed", {{L"sec"}, {L"", ERROR_INVALID_HANDLE}}, ConsoleLine::Unreadable, ""},
    };
    for (const auto& [name, reads, outcome, expected] : cases) {
        SCOPED_TRACE(name);
        std::string line = "left from before";
        EXPECT_EQ(readThrough(reads, line), outcome);
        EXPECT_EQ(line, expected);
    }
}

}  // namespace
