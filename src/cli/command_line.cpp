#include "cli/command_line.h"

#include <algorithm>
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
constexpr std::string_view SUFFIX = "--suffix";
constexpr std::string_view PASSWORD_FILE = "--password-file";
constexpr std::string_view PASSWORD_STDIN = "--password-stdin";
constexpr std::string_view THREADS = "--threads";
constexpr std::string_view QUIET = "--quiet";
constexpr std::string_view HELP = "--help";
constexpr std::string_view VERSION = "--version";

constexpr std::string_view LONG_OPTIONS[] = {OUTPUT,        FORCE,          RESTORE_NAMES, SUFFIX,
                                             PASSWORD_FILE, PASSWORD_STDIN, THREADS,       QUIET,
                                             HELP,          VERSION};

// The long options that a short one stands for: -o takes its value attached
// (-oFILE) or as the next argument; the others are flags, which may be
// grouped (-qf).
std::optional<std::string_view> longOfShort(char letter) {
    switch (letter) {
        case 'o':
            return OUTPUT;
        case 'f':
            return FORCE;
        case 'q':
            return QUIET;
        case 'h':
            return HELP;
        default:
            return std::nullopt;
    }
}

std::string withSuggestion(std::string reason, std::optional<std::string_view> near) {
    if (near) reason += say(DID_YOU_MEAN, {*near});
    return reason;
}

// The long option that `typed` (its name, before any "=") stands for:
// itself, or the one option it begins; none when it is no option's start,
// or when it begins several, which `begun` then holds.
std::optional<std::string_view> longOption(std::string_view typed,
                                           std::vector<std::string_view>& begun) {
    for (const std::string_view option : LONG_OPTIONS) {
        if (option == typed) return option;
        if (option.starts_with(typed)) begun.push_back(option);
    }
    if (begun.size() == 1) return begun.front();
    return std::nullopt;
}

// Whether the argument asks for help or the version, which needs nothing
// else to be right; a short group asks for help up to a value it holds.
std::optional<std::string_view> helpOrVersion(std::string_view argument) {
    if (argument.starts_with("--")) {
        if (argument.find('=') != std::string_view::npos || argument.size() < 3) return {};
        std::vector<std::string_view> begun;
        const std::optional<std::string_view> option = longOption(argument, begun);
        if (option == HELP || option == VERSION) return option;
        return std::nullopt;
    }
    for (const char letter : argument.substr(1)) {
        if (letter == 'h') return HELP;
        if (!longOfShort(letter) || letter == 'o') break;
    }
    return std::nullopt;
}

class Parser {
  public:
    explicit Parser(const std::vector<std::string>& arguments) : arguments_(arguments) {}

    ParsedCommandLine parse() {
        if (arguments_.empty()) return UsageError{};
        for (const std::string& argument : arguments_) {
            if (argument == "--") break;
            if (argument.size() < 2 || argument[0] != '-') continue;
            const std::optional<std::string_view> asked = helpOrVersion(argument);
            if (asked == HELP) return HelpRequest{};
            if (asked == VERSION) return VersionRequest{};
        }
        std::vector<std::string> positional;
        bool optionsEnded = false;
        while (at_ < arguments_.size()) {
            const std::string& argument = arguments_[at_++];
            if (optionsEnded || argument.empty() || argument[0] != '-' || argument == "-") {
                positional.push_back(argument);
            } else if (argument == "--") {
                optionsEnded = true;
            } else if (!(argument.starts_with("--") ? longArgument(argument)
                                                    : shortArgument(argument))) {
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
                  std::pair{line_.restoreNames, "--restore-names"},
                  std::pair{line_.suffix, "--suffix"}}) {
                if (given) return UsageError{say(VERIFY_WRITES_NOTHING, {name})};
            }
        }
        if (line_.restoreNames && line_.command != Command::Decrypt) {
            return UsageError{say(RESTORE_NAMES_DECRYPTS)};
        }
        if (line_.restoreNames && line_.suffix) return UsageError{say(NAMED_TWO_WAYS)};
        if (line_.suffix && std::find(line_.files.begin(), line_.files.end(), STANDARD_STREAM) !=
                                line_.files.end()) {
            return UsageError{say(SUFFIX_NEEDS_NAMES)};
        }
        return line_;
    }

  private:
    // --name, --name=value, or an unambiguous start of the name, --res.
    bool longArgument(std::string_view argument) {
        std::string_view typed = argument;
        std::optional<std::string_view> attached;
        if (const std::size_t equals = typed.find('='); equals != std::string_view::npos) {
            attached = typed.substr(equals + 1);
            typed = typed.substr(0, equals);
        }
        std::vector<std::string_view> begun;
        const std::optional<std::string_view> name = longOption(typed, begun);
        if (name) return option(*name, *name, attached);
        if (begun.size() > 1) {
            std::string options;
            for (const std::string_view option : begun) {
                options.append(options.empty() ? "" : say(LIST_SEPARATOR)).append(option);
            }
            return fail(say(AMBIGUOUS_OPTION, {typed, options}));
        }
        return fail(
            withSuggestion(say(UNKNOWN_OPTION, {typed}),
                           nearWord(typed, {OUTPUT, FORCE, RESTORE_NAMES, SUFFIX, PASSWORD_FILE,
                                            PASSWORD_STDIN, THREADS, QUIET, HELP, VERSION})));
    }

    // -o VALUE, -oVALUE, and flags alone or grouped, -q -f or -qf. A long
    // option's name after a single dash (-force) is taken for a slip, not
    // for letters, which would make it -f -o rce.
    bool shortArgument(std::string_view argument) {
        const std::string_view named = argument.substr(0, argument.find('='));
        for (const std::string_view option : LONG_OPTIONS) {
            if (option.substr(1) == named) {
                return fail(say(UNKNOWN_OPTION, {named}) + say(DID_YOU_MEAN, {option}));
            }
        }
        for (std::size_t at = 1; at < argument.size(); ++at) {
            const std::string letter = {'-', argument[at]};
            const std::optional<std::string_view> name = longOfShort(argument[at]);
            // A letter that is no ASCII character is named with the rest.
            const bool whole = at == 1 || static_cast<unsigned char>(argument[at]) >= 0x80;
            if (!name) return fail(say(UNKNOWN_OPTION, {whole ? argument : letter}));
            if (*name == OUTPUT) {
                const std::string_view rest = argument.substr(at + 1);
                return option(*name, letter, rest.empty() ? std::nullopt : std::optional(rest));
            }
            if (!option(*name, letter, std::nullopt)) return false;
        }
        return true;
    }

    // The option by its long name, as `shown` in what is said of it, with
    // its value when it was given in the same argument.
    bool option(std::string_view name, std::string_view shown,
                std::optional<std::string_view> attached) {
        if (name == OUTPUT) {
            if (line_.output) return fail(say(GIVEN_TWICE, {shown}));
            const std::optional<std::string_view> value = valueOf(shown, attached);
            if (!value) return false;
            line_.output = std::string(*value);
            return true;
        }
        if (name == PASSWORD_FILE) {
            if (!onePasswordSource()) return false;
            const std::optional<std::string_view> value = valueOf(shown, attached);
            if (!value) return false;
            line_.passwordSource = PasswordSource::File;
            line_.passwordFile = std::string(*value);
            return true;
        }
        if (name == THREADS) {
            if (line_.threads != 0) return fail(say(GIVEN_TWICE, {shown}));
            const std::optional<std::string_view> value = valueOf(shown, attached);
            if (!value) return false;
            const std::optional<std::size_t> threads = positiveNumber(*value);
            if (!threads) return fail(say(THREADS_NUMBER));
            line_.threads = *threads;
            return true;
        }
        if (attached) return fail(say(TAKES_NO_VALUE, {shown}));
        if (name == PASSWORD_STDIN) {
            if (!onePasswordSource()) return false;
            line_.passwordSource = PasswordSource::StandardInput;
            return true;
        }
        // --help and --version were taken before any option was, unless
        // given a value: what is left is a flag.
        bool* flag = name == FORCE           ? &line_.force
                     : name == RESTORE_NAMES ? &line_.restoreNames
                     : name == SUFFIX        ? &line_.suffix
                                             : &line_.quiet;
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
