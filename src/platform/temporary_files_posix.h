#pragma once

#include <string>

// The temporary files are known by the folder they are made in, held open
// as a descriptor, and their name there, so that an interruption removes
// them from that folder whatever has become of its name.

// Called before the file is made, so that there is no moment at which it
// exists unknown; until it is identified, an interruption removes whatever
// has its name. False when there is no room for one more, which the
// programs, with at most two at a time, never meet, or the name is longer
// than a name can be.
[[nodiscard]] bool rememberTemporaryFile(int folder, const std::string& name);
// Once it is made, with its descriptor: from then on an interruption
// removes the name only while it still holds this file, as another program
// that may write in the folder can put another file under it.
void identifyTemporaryFile(int folder, const std::string& name, int file);
// Once the file is renamed or removed, before the folder is let go of.
void forgetTemporaryFile(int folder, const std::string& name);
