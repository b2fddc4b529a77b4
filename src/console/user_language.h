#pragma once

#include <cstdlib>
#include <optional>
#include <string_view>

// Whether the user reads Chinese, which every line of the console tool is
// then in, the operations' results too (the window's are Chinese for
// everyone). The locale's variables say it where one is set, as gettext reads
// them: the first of LC_ALL, LC_MESSAGES and LANG that is not empty, Chinese
// when it begins with "zh". On Windows, where a console rarely has them (Git
// Bash sets LANG), the user's language for Windows' own texts decides
// without them.
bool userReadsChinese();

// What the locale's variables say, or nothing when none is set.
inline std::optional<bool> localeVariablesSayChinese() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value == nullptr || *value == '\0') continue;
        return std::string_view(value).substr(0, 2) == "zh";
    }
    return std::nullopt;
}
