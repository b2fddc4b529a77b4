#pragma once

#include <string>

// What --help prints, in the user's language: the usage, the commands, the
// options, examples and the exit statuses, short enough for a screen or
// two. The whole of it, every message and rule, is in the manual page
// (docs/morvane-cli.1) and the guide.
std::string helpText();
