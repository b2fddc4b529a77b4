#include "console/user_language.h"

bool userReadsChinese() {
    return localeVariablesSayChinese().value_or(false);
}
