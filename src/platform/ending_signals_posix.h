#pragma once

#include <signal.h>

// The signals that end a run, which both the removal of its temporary files
// and the password prompt's giving the terminal its echo back act on. Each
// ends the process by default, and each is one that a user, a shell or a
// supervisor sends to stop a program: the terminal's Ctrl+C and Ctrl+\, its
// closing, kill's default, and the timers and user signals that scripts and
// timeout(1) may send. SIGKILL and SIGSTOP cannot be caught; the faults
// (SIGSEGV and the like) mean memory can no longer be trusted.
inline constexpr int ENDING_SIGNALS[] = {SIGINT,  SIGTERM, SIGHUP,    SIGQUIT, SIGUSR1,
                                         SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF};
