#pragma once

#include <string>
#include <string_view>

// The form of a path to hand to the file API. The API refuses a path of
// MAX_PATH characters or more unless it is in the extended-length form
// (\\?\C:\..., or \\?\UNC\server\share\... for a network path), which the
// system passes on without resolving separators, "." or "..": so a long
// path is made absolute and resolved here, as the system would have done,
// and then given that form. A shorter path is returned as it is, and so is
// one that cannot be made absolute here (\dir\file, C:dir\file).
std::wstring fileApiPath(std::wstring_view path);
