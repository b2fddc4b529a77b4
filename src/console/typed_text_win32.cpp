#include "console/typed_text.h"

bool typedTextToUtf8(std::string&) {
    return true;
}

std::string terminalCharacterSet() {
    return "UTF-16";
}
