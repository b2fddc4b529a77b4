// The options take the forms a user of console tools types: a short
// option's value attached (-oFILE), short flags grouped (-qf), a long
// option's value after "=", and any start of a long option's name that
// begins no other (--restore); a start that begins several is refused with
// their names, and a long option's name after one dash is a slip, never
// read as letters (-force would be -f -o rce).
#include <gtest/gtest.h>

#include "cli/command_line.h"
#include "cli/run_language.h"

namespace {

// What a command line comes to, as a text: its fields, or "help",
// "version", or the usage error's reason.
std::string parsed(const std::vector<std::string>& arguments) {
    const ParsedCommandLine result = parseCommandLine(arguments);
    if (std::holds_alternative<HelpRequest>(result)) return "help";
    if (std::holds_alternative<VersionRequest>(result)) return "version";
    if (const UsageError* error = std::get_if<UsageError>(&result))
        return "error: " + error->reason;
    const CommandLine& line = std::get<CommandLine>(result);
    std::string text = line.command == Command::Encrypt   ? "encrypt"
                       : line.command == Command::Decrypt ? "decrypt"
                                                          : "verify";
    for (const std::string& file : line.files) text += " [" + file + "]";
    if (line.output) text += " output=" + *line.output;
    if (line.force) text += " force";
    if (line.restoreNames) text += " restore-names";
    if (line.quiet) text += " quiet";
    if (line.passwordSource == PasswordSource::File) text += " password-file=" + line.passwordFile;
    if (line.passwordSource == PasswordSource::StandardInput) text += " password-stdin";
    if (line.threads != 0) text += " threads=" + std::to_string(line.threads);
    return text;
}

TEST(OptionForms, AreThoseOfConsoleTools) {
    const struct {
        std::vector<std::string> arguments;
        std::string parsed;
    } cases[] = {
        {{"encrypt", "a", "-o", "y.enc"}, "encrypt [a] output=y.enc"},
        {{"encrypt", "a", "-oy.enc"}, "encrypt [a] output=y.enc"},
        {{"encrypt", "a", "--output=y.enc"}, "encrypt [a] output=y.enc"},
        {{"encrypt", "a", "--out", "y.enc"}, "encrypt [a] output=y.enc"},
        {{"encrypt", "a", "-o-x"}, "encrypt [a] output=-x"},
        {{"encrypt", "-qf", "a"}, "encrypt [a] force quiet"},
        {{"encrypt", "a", "-f", "-q"}, "encrypt [a] force quiet"},
        {{"encrypt", "a", "-fqoy.enc"}, "encrypt [a] output=y.enc force quiet"},
        {{"encrypt", "a", "-qfo", "y.enc"}, "encrypt [a] output=y.enc force quiet"},
        // A value attached is the value, whatever letters it holds.
        {{"encrypt", "a", "-oh"}, "encrypt [a] output=h"},
        {{"decrypt", "a", "--restore"}, "decrypt [a] restore-names"},
        {{"decrypt", "a", "--res", "--fo", "--q", "--password-f=k", "--thr", "3"},
         "decrypt [a] force restore-names quiet password-file=k threads=3"},
        {{"verify", "a", "--password-s"}, "verify [a] password-stdin"},
        {{"--force", "-q", "encrypt", "a"}, "encrypt [a] force quiet"},
        {{"encrypt", "a", "--", "-qf", "--res"}, "encrypt [a] [-qf] [--res]"},
        {{"encrypt", "a", "--he"}, "help"},
        {{"encrypt", "a", "-qh"}, "help"},
        {{"--vers"}, "version"},
        {{"encrypt", "a", "--pass"},
         "error: “--pass” begins more than one option: --password-file, --password-stdin"},
        {{"encrypt", "a", "--password=secret"},
         "error: “--password” begins more than one option: --password-file, --password-stdin"},
        {{"encrypt", "a", "-force"}, "error: unknown option “-force”; did you mean --force?"},
        {{"encrypt", "a", "-restore-names"},
         "error: unknown option “-restore-names”; did you mean --restore-names?"},
        {{"encrypt", "a", "-qx"}, "error: unknown option “-x”"},
        {{"encrypt", "a", "-x"}, "error: unknown option “-x”"},
        {{"encrypt", "a", "-qfo"}, "error: -o needs a value"},
        {{"encrypt", "a", "--fo=yes"}, "error: --force takes no value"},
        {{"encrypt", "a", "--restor-nmes"},
         "error: unknown option “--restor-nmes”; did you mean --restore-names?"},
        {{"encrypt", "a", "-oa", "-ob"}, "error: -o given twice"},
    };
    for (const auto& c : cases) {
        std::string shown;
        for (const std::string& argument : c.arguments) shown += argument + " ";
        SCOPED_TRACE(shown);
        EXPECT_EQ(parsed(c.arguments), c.parsed);
    }
}

}  // namespace
