#include <string_view>

#include "cli/shell_words.h"

const char* const TAR_TO_STANDARD_OUTPUT = "tar cf -";

// cmd splits at spaces and reads these outside quotes, as its own help
// lists them; no Windows name holds a quote, so quotes hold any of them.
std::string shellWord(const std::string& name) {
    constexpr std::string_view SPECIAL = " &()[]{}^=;!'+,`~%";
    if (!name.empty() && name.find_first_of(SPECIAL) == std::string::npos) return name;
    return "\"" + name + "\"";
}
