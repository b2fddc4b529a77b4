#pragma once

#include <sys/stat.h>

#include "platform/file_identity.h"

// The identity of the file that a stat, lstat, fstat or fstatat described.
FileIdentity identityIn(const struct stat& status);
