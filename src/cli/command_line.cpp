#include "cli/command_line.h"

#include <charconv>
#include <string_view>

#include "cli/near_word.h"
#include "cli/phrases.h"
#include "morvane_version.h"

const char* const VERSION_LINE = "morvane-cli " MORVANE_VERSION_TEXT "\n";

namespace {

std::optional<std::size_t> positiveNumber(std::string_view text) {
    std::size_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || stop != end || value == 0) return std::nullopt;
    return value;
}

// The long options; packaging/morvane-cli.bash completes the same.
constexpr std::string_view OUTPUT = "--output";
constexpr std::string_view FORCE = "--force";
constexpr std::string_view RESTORE_NAMES = "--restore-names";
constexpr std::string_view PASSWORD_FILE = "--password-file";
constexpr std::string_view PASSWORD_STDIN = "--password-stdin";
constexpr std::string_view THREADS = "--threads";
constexpr std::string_view QUIET = "--quiet";
constexpr std::string_view HELP = "--help";
constexpr std::string_view VERSION = "--version";

std::string withSuggestion(std::string reason, std::optional<std::string_view> near) {
    if (near) reason += say(DID_YOU_MEAN, {*near});
    return reason;
}

class Parser {
  public:
    explicit Parser(const std::vector<std::string>& arguments) : arguments_(arguments) {}

    ParsedCommandLine parse() {
        if (arguments_.empty()) return UsageError{};
        // Asking for help or the version needs nothing else to be right.
        for (const std::string& argument : arguments_) {
            if (argument == "--") break;
            if (argument == "-h" || argument == HELP) return HelpRequest{};
            if (argument == VERSION) return VersionRequest{};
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
        if (positional.empty()) return UsageError{say(NO_COMMAND)};
        const std::string& word = positional[0];
        if (word == "help") return HelpRequest{};
        if (word == "version") return VersionRequest{};
        if (word == "encrypt") {
            line_.command = Command::Encrypt;
        } else if (word == "decrypt") {
            line_.command = Command::Decrypt;
        } else if (word == "verify") {
            line_.command = Command::Verify;
        } else {
            return UsageError{withSuggestion(
                say(UNKNOWN_COMMAND, {word}),
                nearWord(word, {"encrypt", "decrypt", "verify", "help", "version"}))};
        }
        if (positional.size() < 2) return UsageError{say(NO_FILE, {word})};
        line_.files.assign(positional.begin() + 1, positional.end());
        if (line_.command == Command::Verify) {
            for (const auto& [given, name] :
                 {std::pair{line_.output.has_value(), "-o"}, std::pair{line_.force, "--force"},
                  std::pair{line_.restoreNames, "--restore-names"}}) {
                if (given) return UsageError{say(VERIFY_WRITES_NOTHING, {name})};
            }
        }
        if (line_.restoreNames && line_.command != Command::Decrypt) {
            return UsageError{say(RESTORE_NAMES_DECRYPTS)};
        }
        return line_;
    }

  private:
    // The option's name, and its value when it was given in the same
    // argument, --name=value.
    bool option(const std::string& argument) {
        std::string_view name = argument;
        std::optional<std::string_view> attached;
        if (const std::size_t equals = name.find('=');
            name.starts_with("--") && equals != std::string_view::npos) {
            attached = name.substr(equals + 1);
            name = name.substr(0, equals);
        }
        if (name == "-o" || name == OUTPUT) {
            if (line_.output) return fail(say(GIVEN_TWICE, {name}));
            const std::optional<std::string_view> value = valueOf(name, attached);
            if (!value) return false;
            line_.output = std::string(*value);
            return true;
        }
        if (name == PASSWORD_FILE) {
            if (!onePasswordSource()) return false;
            const std::optional<std::string_view> value = valueOf(name, attached);
            if (!value) return false;
            line_.passwordSource = PasswordSource::File;
            line_.passwordFile = std::string(*value);
            return true;
        }
        if (name == THREADS) {
            if (line_.threads != 0) return fail(say(GIVEN_TWICE, {name}));
            const std::optional<std::string_view> value = valueOf(name, attached);
            if (!value) return false;
            const std::optional<std::size_t> threads = positiveNumber(*value);
            if (!threads) return fail(say(THREADS_NUMBER));
            line_.threads = *threads;
            return true;
        }
        if (name == PASSWORD_STDIN) {
            if (attached) return fail(say(TAKES_NO_VALUE, {name}));
            if (!onePasswordSource()) return false;
            line_.passwordSource = PasswordSource::StandardInput;
            return true;
        }
        bool* flag = name == FORCE                   ? &line_.force
                     : name == RESTORE_NAMES         ? &line_.restoreNames
                     : name == QUIET || name == "-q" ? &line_.quiet
                                                     : nullptr;
        if (!flag) {
            return fail(
                withSuggestion(say(UNKNOWN_OPTION, {name}),
                               nearWord(name, {OUTPUT, FORCE, RESTORE_NAMES, PASSWORD_FILE,
                                               PASSWORD_STDIN, THREADS, QUIET, HELP, VERSION})));
        }
        if (attached) return fail(say(TAKES_NO_VALUE, {name}));
        *flag = true;
        return true;
    }

    // The value attached, or else the next argument.
    std::optional<std::string_view> valueOf(std::string_view name,
                                            std::optional<std::string_view> attached) {
        if (attached) return attached;
        if (at_ == arguments_.size()) {
            fail(say(NEEDS_VALUE, {name}));
            return std::nullopt;
        }
        return arguments_[at_++];
    }

    bool onePasswordSource() {
        return line_.passwordSource == PasswordSource::Prompt || fail(say(ONE_PASSWORD_OPTION));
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
