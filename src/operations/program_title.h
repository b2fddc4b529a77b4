#pragma once

#include <string>

// The main window's title whenever no operation says what it is doing.
inline const std::string PROGRAM_TITLE = "Morvane";
