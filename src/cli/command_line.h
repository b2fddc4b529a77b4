#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <variant>
#include <vector>

enum class Command { Encrypt, Decrypt, Verify };

// What a command line names a standard stream: as FILE, standard input; as
// -o OUT, standard output.
inline const std::string STANDARD_STREAM = "-";

// Where the password comes from. Never from an argument: those are seen by
// every user of the machine in the process list, and kept in shell history.
enum class PasswordSource { Prompt, File, StandardInput };

struct CommandLine {
    Command command = Command::Encrypt;
    std::vector<std::string> files;     // one at least
    std::optional<std::string> output;  // -o; else beside each input
    bool force = false;                 // replace an existing output
    bool restoreNames = false;          // decrypt: 已加密_X and X.enc give X
    bool suffix = false;                // encrypt: X gives X.enc; decrypt: X.enc gives X
    bool quiet = false;                 // say only what failed
    PasswordSource passwordSource = PasswordSource::Prompt;
    std::string passwordFile;
    std::size_t threads = 0;  // 0: one per CPU
};

struct HelpRequest {};
struct VersionRequest {};

// What is wrong, as the first line says it (cli/phrases.h), or nothing at
// all for a command line with no arguments.
struct UsageError {
    std::string reason;
};

using ParsedCommandLine = std::variant<CommandLine, HelpRequest, VersionRequest, UsageError>;

// The arguments after the program's own name, as UTF-8 text.
ParsedCommandLine parseCommandLine(const std::vector<std::string>& arguments);

// What --version prints: the program's name and the product's version.
extern const char* const VERSION_LINE;
