#pragma once

#include <optional>
#include <string>

#include "operations/form_port.h"
#include "platform/files.h"

// What an output may do with the name it is to take, given leave to
// replace or not (the save dialog's overwrite prompt, morvane-cli's
// --force): take a name where nothing is, and then refuse a file that
// appears there meanwhile; replace the file or link (dangling or not) that
// is there, and only that, with leave; never replace a folder, a device, a
// pipe or a socket; and never take the name of a temporary file of ours.
enum class TargetUse { Free, Replace, NeedsLeave, Never, TemporaryName };
TargetUse targetUse(const std::string& target, bool leaveToReplace);

// Whether the output would be named as our temporary files are
// (.morvane-PID-N.tmp, platform/temporary_name.h): the sweep of leftovers
// would take it for the file of a run that ended, and remove it. On Windows
// as the file system names it: without the dots and spaces that end it,
// in either case.
bool takesTemporaryName(const std::string& target);

// What the save dialog's answer agreed to, read when it closes: with leave,
// to replace what is there then; without, only a name where nothing is.
// Nothing when the output may not go there.
std::optional<ExistingTarget> agreedTarget(const SaveChoice& choice);
