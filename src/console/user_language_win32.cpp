#include <windows.h>

#include "console/user_language.h"

bool userReadsChinese() {
    if (const std::optional<bool> chinese = localeVariablesSayChinese()) return *chinese;
    return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_CHINESE;
}
