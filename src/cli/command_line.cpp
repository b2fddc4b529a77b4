#include "cli/command_line.h"

#include <charconv>

#include "morvane_version.h"

const char* const USAGE =
    "usage: morvane-cli encrypt FILE [-o OUT] [options]\n"
    "       morvane-cli decrypt FILE [-o OUT] [options]\n"
    "       morvane-cli --help | --version\n"
    "\n"
    "Encrypts FILE under a password, or decrypts a file that Morvane encrypted.\n"
    "The output goes to OUT, or else beside FILE under FILE's name with the\n"
    "prefix 已加密_ (encrypt) or 已解密_ (decrypt).\n"
    "\n"
    "options:\n"
    "  -o OUT                write the output to OUT\n"
    "  --force               replace the output if it exists\n"
    "  --password-file PATH  take the password from the first line of PATH\n"
    "  --password-stdin      take the password from the first line of standard input\n"
    "  --threads N           use at most N threads (default: one per CPU)\n"
    "  -h, --help            show this help\n"
    "  --version             show the version\n"
    "\n"
    "Without --password-file or --password-stdin the password is asked for on the\n"
    "terminal, twice to encrypt. It is never taken from an argument. From a file or\n"
    "standard input it is the first line: the bytes before the first \"\\n\", less a\n"
    "\"\\r\" just before it and a UTF-8 byte-order mark at its start, 64 KiB at most.\n"
    "PATH may be a pipe or a process substitution, --password-file <(command).\n"
    "Standard input that is a terminal is asked once, without echo.\n"
    "\n"
    "The output is written to a temporary file (.morvane-PID-N.tmp, readable by\n"
    "its owner only) beside OUT, then renamed to OUT if that name still holds the\n"
    "file written, and the folder flushed, so that a success outlasts a power cut.\n"
    "A file or link at OUT is replaced only with --force, a link itself, never\n"
    "what it points to; a folder, device, pipe or socket never. A replaced file's\n"
    "permissions stay; a new file gets 0666 less the umask. FILE must be a regular\n"
    "file; what is encrypted is one version of it: a change to it while it is read\n"
    "(its size or its times) fails the run. Others may read it meanwhile.\n"
    "\n"
    "Decrypted bytes are written nowhere but in OUT's folder: FILE is read once,\n"
    "each segment decrypted into the temporary file once its tag is checked, and\n"
    "that file becomes OUT only when the whole of FILE checked out; otherwise it\n"
    "is removed.\n"
    "\n"
    "messages (success on standard output, the rest on standard error):\n"
    "  创建加密文件“OUT”成功！  创建解密文件“OUT”成功！\n"
    "        done: OUT holds the encrypted file, or the bytes that were encrypted\n"
    "  请输入密码！\n"
    "        the password is empty\n"
    "  对不起，两次密码不一致！\n"
    "        encrypt: the two entries at the prompt differ\n"
    "  指定文件不存在！\n"
    "        encrypt: there is no file called FILE: nothing, or a folder\n"
    "  读取指定文件失败！\n"
    "        encrypt: FILE is no regular file (a pipe, device, socket), cannot be\n"
    "        read, changed while it was read, or memory ran short\n"
    "  创建加密文件失败！  创建解密文件失败！\n"
    "        OUT could not be written: no such folder, no leave to write there, the\n"
    "        disk or the file size limit full, no memory for the key, no file\n"
    "        descriptor, OUT a folder or device, a file that appeared at OUT\n"
    "        meanwhile, or another file put under the temporary name, which is left\n"
    "        as it is; nothing is left behind and OUT is as it was\n"
    "  打开指定加密文件失败！\n"
    "        decrypt: FILE is missing, no regular file, cannot be read, or memory\n"
    "        ran short; this says nothing of whether FILE is sound\n"
    "  指定文件不是加密文件！\n"
    "        decrypt: FILE is not a file that Morvane encrypted\n"
    "  不正确的密码！\n"
    "        decrypt: the password is not the one FILE was encrypted under\n"
    "  文件已经被非法篡改！\n"
    "        decrypt: FILE was altered, cut short or added to since it was\n"
    "        encrypted; nothing is left\n"
    "  morvane-cli: “OUT” exists; use --force to replace it\n"
    "  morvane-cli: “OUT” is not a regular file; it is never replaced\n"
    "        said before the password is asked for, and again before the output\n"
    "        is written\n"
    "  morvane-cli: cannot read the password file “PATH”\n"
    "  morvane-cli: the first line of the password file “PATH” is longer than 64 KiB\n"
    "  morvane-cli: cannot read the password from standard input\n"
    "  morvane-cli: the password on standard input is longer than 64 KiB\n"
    "  morvane-cli: no terminal to ask for the password on; use ...\n"
    "  morvane-cli: not enough memory\n"
    "  morvane-cli: REASON, and this help\n"
    "        bad usage\n"
    "\n"
    "Exit status: 0 on success, 1 on any error. Interrupted (SIGINT, SIGTERM,\n"
    "SIGHUP; on Windows Ctrl+C, Ctrl+Break or the console closed), a run removes\n"
    "its temporary files and ends as the signal ends it (a shell shows 128 + its\n"
    "number, 130 for Ctrl+C; Windows 0xC000013A), OUT as it was. A temporary file\n"
    "that a killed run left is removed by the next run that writes in its folder.\n";

const char* const VERSION_LINE = "morvane-cli " MORVANE_VERSION_TEXT "\n";

namespace {

std::optional<std::size_t> positiveNumber(const std::string& text) {
    std::size_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || stop != end || value == 0) return std::nullopt;
    return value;
}

class Parser {
  public:
    explicit Parser(const std::vector<std::string>& arguments) : arguments_(arguments) {}

    ParsedCommandLine parse() {
        // Asking for help or the version needs nothing else to be right.
        for (const std::string& argument : arguments_) {
            if (argument == "--") break;
            if (argument == "-h" || argument == "--help") return HelpRequest{};
            if (argument == "--version") return VersionRequest{};
        }
        std::vector<std::string> positional;
        bool optionsEnded = false;
        while (at_ < arguments_.size()) {
            const std::string& argument = arguments_[at_++];
            if (optionsEnded || argument.empty() || argument[0] != '-' || argument == "-") {
                positional.push_back(argument);
            } else if (argument == "--") {
                optionsEnded = true;
            } else if (!option(argument)) {
                return UsageError{error_};
            }
        }
        if (positional.empty()) return UsageError{"no command given"};
        if (positional[0] == "encrypt") {
            line_.command = Command::Encrypt;
        } else if (positional[0] == "decrypt") {
            line_.command = Command::Decrypt;
        } else if (positional[0] == "verify") {
            line_.command = Command::Verify;
        } else {
            return UsageError{"unknown command " + positional[0]};
        }
        if (positional.size() < 2) return UsageError{"no FILE given"};
        line_.files.assign(positional.begin() + 1, positional.end());
        if (line_.command == Command::Verify && (line_.output || line_.force)) {
            return UsageError{"verify writes nothing: -o and --force have no place in it"};
        }
        return line_;
    }

  private:
    bool option(const std::string& name) {
        if (name == "--force") {
            line_.force = true;
            return true;
        }
        const bool passwordOption = name == "--password-file" || name == "--password-stdin";
        if (passwordOption && line_.passwordSource != PasswordSource::Prompt) {
            return fail("the password can come from one option only");
        }
        if (name == "--password-stdin") {
            line_.passwordSource = PasswordSource::StandardInput;
            return true;
        }
        if (!passwordOption && name != "-o" && name != "--threads") {
            return fail("unknown option " + name);
        }
        if ((name == "-o" && line_.output) || (name == "--threads" && line_.threads != 0)) {
            return fail(name + " given twice");
        }
        if (at_ == arguments_.size()) return fail(name + " needs a value");
        const std::string& value = arguments_[at_++];
        if (name == "-o") {
            line_.output = value;
        } else if (name == "--password-file") {
            line_.passwordSource = PasswordSource::File;
            line_.passwordFile = value;
        } else {
            const std::optional<std::size_t> threads = positiveNumber(value);
            if (!threads) return fail("--threads needs a whole number from 1 up");
            line_.threads = *threads;
        }
        return true;
    }

    bool fail(std::string reason) {
        error_ = std::move(reason);
        return false;
    }

    const std::vector<std::string>& arguments_;
    std::size_t at_ = 0;
    CommandLine line_;
    std::string error_;
};

}  // namespace

ParsedCommandLine parseCommandLine(const std::vector<std::string>& arguments) {
    return Parser(arguments).parse();
}
