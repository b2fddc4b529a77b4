#include "command_line.h"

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
    "terminal, twice to encrypt. It is never taken from an argument.\n"
    "Exit status: 0 on success, 1 on any error.\n";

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
        } else {
            return UsageError{"unknown command " + positional[0]};
        }
        if (positional.size() < 2) return UsageError{"no FILE given"};
        if (positional.size() > 2) return UsageError{"more than one FILE given"};
        line_.file = positional[1];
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
