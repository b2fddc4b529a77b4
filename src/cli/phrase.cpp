#include "cli/phrase.h"

#include "cli/phrases.h"
#include "cli/terminal_quoting.h"
#include "console/standard_streams.h"
#include "console/user_language.h"
#include "platform/system_error.h"

std::string say(const Phrase& phrase, std::initializer_list<std::string_view> values) {
    static const bool chinese = userReadsChinese();
    const std::string_view text = chinese ? phrase.chinese : phrase.english;
    std::string said;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const bool place = text[at] == '{' && at + 2 < text.size() && text[at + 2] == '}' &&
                           text[at + 1] >= '1' && text[at + 1] <= '9';
        const auto number = place ? static_cast<std::size_t>(text[at + 1] - '1') : values.size();
        if (number >= values.size()) {
            said += text[at];
            continue;
        }
        said += quotedForTerminal(values.begin()[number]);
        at += 2;
    }
    return said;
}

std::string withSystemReason(std::string line, std::error_code reason) {
    if (const std::string text = systemReason(reason); !text.empty()) {
        line += say(BECAUSE, {text});
    }
    return line;
}

void complain(std::string_view text) {
    std::string line = "morvane-cli: ";
    line.append(text).append("\n");
    writeStandardError(line);
}
