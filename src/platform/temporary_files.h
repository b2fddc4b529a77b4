#pragma once

// The temporary files that this process is writing are kept where an
// interruption can find them (temporary_files_posix.h, _win32.h): a run
// stopped by Ctrl+C, a closed terminal or a SIGTERM must not leave half a
// plaintext behind, nor remove a file that is not its own.

// For a console program: the signals that end a run
// (platform/ending_signals_posix.h: SIGINT, SIGTERM, SIGHUP, SIGQUIT,
// SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM and SIGPROF; on Windows the console's Ctrl+C,
// Ctrl+Break, close, log-off and shut-down events) remove
// the remembered files, cover a line shown on standard error
// (interrupted_line.h), and then end the process as the interruption would
// have, with a status that is not 0. A signal that the process was started
// ignoring stays ignored.
void removeTemporaryFilesWhenInterrupted();
