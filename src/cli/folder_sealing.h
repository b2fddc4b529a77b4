#pragma once

#include <string>

// The command that seals a folder as one file, for the user to type: tar
// makes the folder one stream, which encrypt - seals into DIR.tar.enc beside
// it. Each name stands in it as the user's shell takes it as one word, and
// never as an option. A folder named only by "." or ".." (or a root) has no
// name to give its output, and the line has DIR in its places.
std::string folderSealingLine(const std::string& folder);
