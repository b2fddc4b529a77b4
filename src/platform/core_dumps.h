#pragma once

// What a program that handles plaintext, keys and passwords does to keep
// them out of the images of its memory that a system writes when it ends
// badly: a core dump on POSIX, an error report's dump on Windows.

// First thing at start. POSIX: the process is made non-dumpable, which
// writes no core and lets no other process of the user's read its memory
// (ptrace, /proc/PID/mem), and its core limit is 0 for what it starts; a
// signal that ends it still ends it with its own status. Windows: a fault
// that nothing handles ends the process at once, before Windows Error
// Reporting can take a dump of it, and shows no dialog.
void refuseMemoryDumps();
