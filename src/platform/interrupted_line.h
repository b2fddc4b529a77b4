#pragma once

#include <cstddef>

// A line that a console program draws on standard error and redraws in
// place, as morvane-cli's progress: an interruption that ends the process
// (temporary_files.h) covers it with spaces and goes back to its start,
// so that its text does not stay on the terminal's line, where the shell's
// prompt comes next.

// The columns that the line takes now, 0 while none is shown. Any thread
// may set it, and the interruption read it, at any moment.
void setInterruptedLineColumns(std::size_t columns);

// Covers the line, if one is shown: what the interruption does before the
// process ends. Async-signal-safe on POSIX.
void wipeInterruptedLine();
