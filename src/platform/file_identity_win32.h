#pragma once

#include <windows.h>

#include <optional>

#include "platform/file_identity.h"

// The identity of the file the handle is open on: the 128-bit file ID where
// the volume gives it (ReFS needs all of it), else the 64-bit index.
std::optional<FileIdentity> identityOfHandle(HANDLE file);
