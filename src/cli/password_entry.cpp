#include "cli/password_entry.h"

#include <cstring>
#include <string>
#include <string_view>

#include "cli/phrases.h"
#include "cli/utf8_text.h"
#include "console/first_line.h"
#include "console/hidden_line.h"
#include "console/standard_streams.h"
#include "console/typed_text.h"
#include "platform/secret_text.h"

namespace {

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

enum class Typed { Read, NoTerminal, NotText };

// One line typed on the terminal without echo, in UTF-8 whatever the
// terminal's character set: the window, which keys UTF-8, must open what
// was sealed under it.
Typed typedLine(const std::string& prompt, std::string& line) {
    if (!readHiddenLine(prompt, line)) return Typed::NoTerminal;
    if (!typedTextToUtf8(line) || !isUtf8(line)) {
        wipeSecret(line);
        complain(say(TYPED_NOT_IN_ENCODING, {terminalCharacterSet()}));
        return Typed::NotText;
    }
    return Typed::Read;
}

// Whether the line was typed; where there was no terminal to type it on,
// says `noTerminal` (what was typed and is no text was said already).
bool typedOrSaid(Typed typed, const Phrase& noTerminal) {
    if (typed == Typed::NoTerminal) complain(say(noTerminal));
    return typed == Typed::Read;
}

// How many times the two entries of encrypt are asked for while they
// differ, as a terminal tool asks again: a slip of the finger in either
// costs a line typed again, not the run.
constexpr int ENTRIES_ASKED = 3;

// Asks on the terminal: the password, and to encrypt its confirmation,
// both again while they differ. An empty password is taken at once, with
// no confirmation, for the window's check to refuse. Each line is read
// into ordinary memory, which is wiped as it grows, and then taken into
// locked memory.
Typed fromTerminal(bool confirmToo, EnteredPasswords& entered) {
    std::string line;
    const WipeOnExit wipeLine(line);
    std::string prompt = say(PASSWORD_PROMPT);
    for (int asked = 1;; ++asked) {
        if (const Typed typed = typedLine(prompt, line); typed != Typed::Read) return typed;
        entered.password = LockedText(std::move(line));
        if (!confirmToo || entered.password.empty()) {
            entered.confirm = entered.password;
            return Typed::Read;
        }
        if (const Typed typed = typedLine(say(CONFIRM_PROMPT), line); typed != Typed::Read) {
            return typed;
        }
        entered.confirm = LockedText(std::move(line));
        if (entered.password == entered.confirm || asked == ENTRIES_ASKED) return Typed::Read;
        // Said where the prompt is, which may not be where standard
        // error goes.
        prompt = say(ENTRIES_DIFFER_ASKED_AGAIN) + "\n" + say(PASSWORD_PROMPT);
    }
}

bool fromFile(const std::string& path, std::string& password) {
    std::error_code reason;
    switch (readFirstLine(path, password, reason)) {
        case LineRead::Read:
            return true;
        case LineRead::TooLong:
            complain(say(PASSWORD_FILE_LINE_TOO_LONG, {path}));
            return false;
        case LineRead::Unreadable:
            break;
    }
    complain(withSystemReason(say(PASSWORD_FILE_UNREADABLE, {path}), reason));
    return false;
}

bool fromStandardInput(std::string& password) {
    switch (readStandardInputLine(password)) {
        case LineRead::Read:
            return true;
        case LineRead::TooLong:
            complain(say(STANDARD_INPUT_LINE_TOO_LONG));
            return false;
        case LineRead::Unreadable:
            break;
    }
    complain(say(STANDARD_INPUT_UNREADABLE));
    return false;
}

}  // namespace

bool enterPasswords(const CommandLine& commandLine, EnteredPasswords& entered) {
    const bool confirmToo = commandLine.command == Command::Encrypt;
    std::string line;
    const WipeOnExit wipeLine(line);
    switch (commandLine.passwordSource) {
        case PasswordSource::Prompt: {
            // The terminal is asked by name, so standard input may hold
            // the data meanwhile.
            const bool dataOnStandardInput =
                commandLine.files.size() == 1 && commandLine.files[0] == STANDARD_STREAM;
            return typedOrSaid(fromTerminal(confirmToo, entered),
                               dataOnStandardInput ? NO_TERMINAL_BESIDE_THE_DATA : NO_TERMINAL);
        }
        case PasswordSource::File:
            if (!fromFile(commandLine.passwordFile, line)) return false;
            break;
        case PasswordSource::StandardInput:
            // A terminal there is asked as the prompt asks: without echo,
            // and twice to encrypt, or a typo would become the password.
            if (standardInputIsTerminal()) {
                return typedOrSaid(fromTerminal(confirmToo, entered), STANDARD_INPUT_UNREADABLE);
            }
            if (!fromStandardInput(line)) return false;
            break;
    }
    dropByteOrderMark(line);
    // The window types UTF-8: a password in another character set (a file
    // saved as GBK, a pipe from Windows PowerShell 5.1) keys a container
    // that the window could never open.
    if (!isUtf8(line)) {
        complain(commandLine.passwordSource == PasswordSource::File
                     ? say(PASSWORD_FILE_NOT_UTF8, {commandLine.passwordFile})
                     : say(STANDARD_INPUT_NOT_UTF8));
        return false;
    }
    entered.password = LockedText(std::move(line));
    entered.confirm = entered.password;
    return true;
}
