#pragma once

#include "cli/phrase.h"

// The end of --help: what holds on this system alone, and where the whole
// manual is (platform_help_posix.cpp, platform_help_win32.cpp).
extern const Phrase PLATFORM_HELP;
