#include "cli/command_line.h"

#include <charconv>

#include "morvane_version.h"

const char* const USAGE =
    "usage: morvane-cli encrypt FILE... [-o OUT] [options]\n"
    "       morvane-cli decrypt FILE... [-o OUT] [options]\n"
    "       morvane-cli verify FILE... [options]\n"
    "       morvane-cli --help | --version\n"
    "\n"
    "Encrypts each FILE under a password, decrypts files that Morvane encrypted,\n"
    "or verifies them: the whole check of decryption, with nothing written. Each\n"
    "output goes beside its FILE under FILE's name with the prefix 已加密_\n"
    "(encrypt) or 已解密_ (decrypt), or to OUT. With several files, or when OUT\n"
    "ends in a separator (-o out/), OUT is an existing folder that the outputs go\n"
    "into under those names; no two files of a run may go to one output.\n"
    "\n"
    "  morvane-cli encrypt plan.xls notes.doc --password-file KEY\n"
    "  morvane-cli verify backup/*.enc --password-file KEY\n"
    "  tar c dir | morvane-cli encrypt - -o dir.tar.enc --password-file KEY\n"
    "  morvane-cli decrypt dir.tar.enc -o - --password-file KEY | tar x\n"
    "\n"
    "options:\n"
    "  -o OUT                write the output to OUT, a file, a folder, or \"-\"\n"
    "  --force               replace an output that exists\n"
    "  --password-file PATH  take the password from the first line of PATH\n"
    "  --password-stdin      take the password from the first line of standard input\n"
    "  --threads N           use at most N threads (default: one per CPU)\n"
    "  -h, --help            show this help\n"
    "  --version             show the version\n"
    "\n"
    "Without --password-file or --password-stdin the password is asked for on the\n"
    "terminal, twice to encrypt, once for all the files of a run. It is never taken\n"
    "from an argument. From a file or standard input it is the first line: the\n"
    "bytes before the first \"\\n\", less a \"\\r\" just before it and a UTF-8 byte-order\n"
    "mark at its start, 64 KiB at most. PATH may be a pipe or a process\n"
    "substitution, --password-file <(command). Standard input that is a terminal is\n"
    "asked once, without echo.\n"
    "\n"
    "Several files: every file is sealed under a salt and a nonce prefix of its\n"
    "own, so keys of its own. A file that fails is reported, its message preceded\n"
    "by \"morvane-cli: “FILE”: \", and the others go on; the exit status is then 1.\n"
    "An output that is refused before the password is asked leaves its file out.\n"
    "On a terminal the line of progress counts the files and names the one at\n"
    "work: [2/5] plan.xls.\n"
    "\n"
    "Standard streams: \"-\" as FILE is standard input, as -o OUT standard output.\n"
    "encrypt - -o OUT reads the data from standard input to its end and writes\n"
    "the file OUT; the password must then come from --password-file. decrypt FILE\n"
    "-o - checks the whole of FILE first, writing nothing, then reads it again and\n"
    "writes the data to standard output in order, each segment once its tag is\n"
    "checked; it prints no success message there. Should FILE change between the\n"
    "two readings, the run ends in 文件已经被非法篡改！ and says on standard error\n"
    "that what standard output got is incomplete. Encrypting to standard output\n"
    "and decrypting or verifying standard input are refused: a container's first\n"
    "segment, which holds the data's digest, is written last, in its place at the\n"
    "start, and the whole container is checked before any of its data is given\n"
    "out, then read again.\n"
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
    "Decrypted bytes are written nowhere but in OUT's folder, or to standard\n"
    "output: FILE is read once, each segment decrypted into the temporary file\n"
    "once its tag is checked, and that file becomes OUT only when the whole of\n"
    "FILE checked out; otherwise it is removed.\n"
    "\n"
    "messages (success on standard output, the rest on standard error):\n"
    "  创建加密文件“OUT”成功！  创建解密文件“OUT”成功！\n"
    "        done: OUT holds the encrypted file, or the bytes that were encrypted\n"
    "  校验加密文件“FILE”成功！\n"
    "        verify: every segment of FILE, its records and its data's digest\n"
    "        checked out under the password\n"
    "  请输入密码！\n"
    "        the password is empty\n"
    "  对不起，两次密码不一致！\n"
    "        encrypt: the two entries at the prompt differ\n"
    "  指定文件不存在！\n"
    "        encrypt: there is no file called FILE: nothing, or a folder\n"
    "  读取指定文件失败！\n"
    "        encrypt: FILE is no regular file (a pipe, device, socket), cannot be\n"
    "        read, changed while it was read, or memory ran short; for -, standard\n"
    "        input could not be read\n"
    "  创建加密文件失败！  创建解密文件失败！\n"
    "        OUT could not be written: no such folder, no leave to write there, the\n"
    "        disk or the file size limit full, no memory for the key, no file\n"
    "        descriptor, OUT a folder or device, a file that appeared at OUT\n"
    "        meanwhile, or another file put under the temporary name, which is left\n"
    "        as it is; nothing is left behind and OUT is as it was. For -o -,\n"
    "        standard output took no more\n"
    "  打开指定加密文件失败！\n"
    "        decrypt, verify: FILE is missing, no regular file, cannot be read, or\n"
    "        memory ran short; this says nothing of whether FILE is sound\n"
    "  指定文件不是加密文件！\n"
    "        decrypt, verify: FILE is not a file that Morvane encrypted\n"
    "  不正确的密码！\n"
    "        decrypt, verify: the password is not the one FILE was encrypted under\n"
    "  文件已经被非法篡改！\n"
    "        decrypt, verify: FILE was altered, cut short or added to since it was\n"
    "        encrypted, or changed between the two readings of -o -; nothing is\n"
    "        left\n"
    "  morvane-cli: “FILE”: MESSAGE\n"
    "        one of the messages above, for one file of several\n"
    "  morvane-cli: standard output got only N bytes of the data; they are incomplete\n"
    "        decrypt -o -: the run failed after it began to write the data\n"
    "  morvane-cli: “OUT” exists; use --force to replace it\n"
    "  morvane-cli: “OUT” is not a regular file; it is never replaced\n"
    "        said before the password is asked for, and again before the output\n"
    "        is written\n"
    "  morvane-cli: “OUT” is not an existing folder (...)\n"
    "  morvane-cli: “FILE” and “FILE” would both be written to “OUT”\n"
    "  morvane-cli: encrypt cannot write to standard output: ...\n"
    "  morvane-cli: encrypt - needs -o OUT, the file to write: ...\n"
    "  morvane-cli: standard input holds the data: take the password from ...\n"
    "  morvane-cli: decrypt cannot read standard input: ...\n"
    "  morvane-cli: verify cannot read standard input: ...\n"
    "  morvane-cli: standard input (-) can only be the one FILE of a run\n"
    "        said at once, before the password is asked for\n"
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
    "number, 130 for Ctrl+C; Windows 0xC000013A), OUT as it was; the outputs of\n"
    "the files that a set had done stay, whole. A temporary file that a killed run\n"
    "left is removed by the next run that writes in its folder.\n";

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
