#include "cli/password_entry.h"

#include <cstring>
#include <string>
#include <string_view>

#include "console/first_line.h"
#include "console/hidden_line.h"
#include "console/standard_streams.h"
#include "platform/secret_text.h"

namespace {

// The prompts are the password boxes' own labels.
constexpr const char* PASSWORD_PROMPT = "密码：";
constexpr const char* CONFIRM_PROMPT = "确认：";

// Notepad begins a file it saves as UTF-8 with a byte-order mark, which is
// no part of the password typed later. The bytes are moved within the
// string, so that no copy of them is left behind.
void dropByteOrderMark(std::string& line) {
    constexpr std::string_view MARK = "\xEF\xBB\xBF";
    if (line.compare(0, MARK.size(), MARK) != 0) return;
    const std::size_t kept = line.size() - MARK.size();
    std::memmove(line.data(), line.data() + MARK.size(), kept);
    wipeSecret(std::span(reinterpret_cast<unsigned char*>(line.data()) + kept, MARK.size()));
    line.resize(kept);
}

// Each line is read into ordinary memory, which is wiped as it grows, and
// then taken into locked memory.
bool fromTerminal(bool confirmToo, EnteredPasswords& entered) {
    std::string line;
    const WipeOnExit wipeLine(line);
    if (!readHiddenLine(PASSWORD_PROMPT, line)) return false;
    entered.password = LockedText(std::move(line));
    if (!confirmToo) return true;
    if (!readHiddenLine(CONFIRM_PROMPT, line)) return false;
    entered.confirm = LockedText(std::move(line));
    return true;
}

bool fromFile(const std::string& path, std::string& password) {
    switch (readFirstLine(path, password)) {
        case LineRead::Read:
            return true;
        case LineRead::TooLong:
            writeStandardError("morvane-cli: the first line of the password file “" + path +
                               "” is longer than 64 KiB\n");
            return false;
        case LineRead::Unreadable:
            break;
    }
    writeStandardError("morvane-cli: cannot read the password file “" + path + "”\n");
    return false;
}

// A terminal on standard input is asked, as the prompt asks, so that the
// password typed there is not shown.
bool fromStandardInput(std::string& password) {
    const LineRead read =
        standardInputIsTerminal()
            ? (readHiddenLine(PASSWORD_PROMPT, password) ? LineRead::Read : LineRead::Unreadable)
            : readStandardInputLine(password);
    switch (read) {
        case LineRead::Read:
            return true;
        case LineRead::TooLong:
            writeStandardError(
                "morvane-cli: the password on standard input is longer than 64 KiB\n");
            return false;
        case LineRead::Unreadable:
            break;
    }
    writeStandardError("morvane-cli: cannot read the password from standard input\n");
    return false;
}

}  // namespace

bool enterPasswords(const CommandLine& commandLine, EnteredPasswords& entered) {
    std::string line;
    const WipeOnExit wipeLine(line);
    switch (commandLine.passwordSource) {
        case PasswordSource::Prompt:
            if (fromTerminal(commandLine.command == Command::Encrypt, entered)) return true;
            writeStandardError(
                "morvane-cli: no terminal to ask for the password on; use --password-file PATH "
                "or --password-stdin\n");
            return false;
        case PasswordSource::File:
            if (!fromFile(commandLine.passwordFile, line)) return false;
            break;
        case PasswordSource::StandardInput:
            if (!fromStandardInput(line)) return false;
            break;
    }
    dropByteOrderMark(line);
    entered.password = LockedText(std::move(line));
    entered.confirm = entered.password;
    return true;
}
