#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <system_error>

// One of the console tool's own lines, or a part of one, in each language
// it speaks. Its values stand in it as {1}, {2}, ... (cli/phrases.h).
struct Phrase {
    std::string_view english;
    std::string_view chinese;
};

// The phrase in the user's language (console/user_language.h), each {N}
// replaced by the Nth value. Every value goes through quotedForTerminal:
// values are names, and what else a phrase holds (a number, an option's
// name as it was typed) is shown as safely.
std::string say(const Phrase& phrase, std::initializer_list<std::string_view> values = {});

// The line, and after it the system's reason for the call that failed,
// where there is one.
std::string withSystemReason(std::string line, std::error_code reason);

// The program's name and the text, as a line on standard error.
void complain(std::string_view text);
