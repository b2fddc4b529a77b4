#pragma once

#include <string>

// The temporary files that this process is writing, kept where an
// interruption can find them: a run stopped by Ctrl+C, a closed terminal or
// a SIGTERM must not leave half a plaintext behind.

// Called before the file is made, so that there is no moment at which it
// exists unknown. False when there is no room for one more, which the
// programs, with at most two at a time, never meet.
[[nodiscard]] bool rememberTemporaryFile(const std::string& path);
// Once the file is renamed or removed.
void forgetTemporaryFile(const std::string& path);

// For a console program: SIGINT, SIGTERM and SIGHUP (on Windows the
// console's Ctrl+C, Ctrl+Break, close, log-off and shut-down events) remove
// the remembered files, and then end the process as the interruption would
// have, with a status that is not 0. A signal that the process was started
// ignoring stays ignored.
void removeTemporaryFilesWhenInterrupted();
