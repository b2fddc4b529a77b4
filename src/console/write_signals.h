#pragma once

// For a console program on POSIX: a write to a pipe that nobody reads
// (SIGPIPE) or past the file size limit (SIGXFSZ) fails as a write, which
// the program reports, instead of ending the process: a finished run whose
// message finds its reader gone has still succeeded, and a run stopped by
// the limit removes its temporary file.
void failWritesInsteadOfEnding();
