#include "password_entry.h"

#include <algorithm>

#include "platform/files.h"
#include "platform/hidden_line.h"
#include "platform/secret_text.h"
#include "platform/standard_streams.h"

EnteredPasswords::~EnteredPasswords() {
    wipeSecret(password);
    wipeSecret(confirm);
}

namespace {

// The prompts are the password boxes' own labels.
constexpr const char* PASSWORD_PROMPT = "密码：";
constexpr const char* CONFIRM_PROMPT = "确认：";

// The first line of the bytes without its "\n" or "\r\n".
void takeFirstLine(const Bytes& bytes, std::string& line) {
    const auto end = std::find(bytes.begin(), bytes.end(), '\n');
    line.assign(bytes.begin(), end);
    if (!line.empty() && line.back() == '\r') line.pop_back();
}

bool fromFile(const std::string& path, std::string& password) {
    const std::optional<InputFile> file = InputFile::open(path);
    if (!file) return false;
    Bytes bytes(file->size());
    const bool read = file->readAt(0, bytes);
    if (read) takeFirstLine(bytes, password);
    sodium_memzero(bytes.data(), bytes.size());
    return read;
}

bool fromTerminal(bool confirmToo, EnteredPasswords& entered) {
    return readHiddenLine(PASSWORD_PROMPT, entered.password) &&
           (!confirmToo || readHiddenLine(CONFIRM_PROMPT, entered.confirm));
}

}  // namespace

bool enterPasswords(const CommandLine& commandLine, EnteredPasswords& entered) {
    switch (commandLine.passwordSource) {
        case PasswordSource::Prompt:
            if (fromTerminal(commandLine.command == Command::Encrypt, entered)) return true;
            writeStandardError(
                "morvane-cli: no terminal to ask for the password on; use --password-file PATH "
                "or --password-stdin\n");
            return false;
        case PasswordSource::File:
            if (!fromFile(commandLine.passwordFile, entered.password)) {
                writeStandardError("morvane-cli: cannot read the password file “" +
                                   commandLine.passwordFile + "”\n");
                return false;
            }
            break;
        case PasswordSource::StandardInput:
            if (!readStandardInputLine(entered.password)) {
                writeStandardError("morvane-cli: cannot read the password from standard input\n");
                return false;
            }
            break;
    }
    entered.confirm = entered.password;
    return true;
}
