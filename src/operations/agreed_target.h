#pragma once

#include <optional>
#include <string>

#include "platform/files.h"

// What the save dialog's answer agreed to, read when it closes: to put the
// output where nothing is, or in place of the file or link that is there
// then, and only that. Nothing when the name holds what an output never
// replaces: a folder, a device, a pipe, a socket.
std::optional<ExistingTarget> agreedTarget(const std::string& output);
