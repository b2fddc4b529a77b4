#pragma once

#include <string>

// Called before the file is made, so that there is no moment at which it
// exists unknown; until it is identified, an interruption removes whatever
// has its name. False when there is no room for one more, which the
// programs, with at most two at a time, never meet.
[[nodiscard]] bool rememberTemporaryFile(const std::string& path);
// Once it is made, with its descriptor: from then on an interruption
// removes the name only while it still holds this file, as another program
// that may write in the folder can put another file under it.
void identifyTemporaryFile(const std::string& path, int file);
// Once the file is renamed or removed.
void forgetTemporaryFile(const std::string& path);
