#include <new>

#include "cli/run_command_line.h"
#include "console/main_arguments.h"
#include "console/standard_streams.h"
#include "platform/temporary_files.h"
#ifndef _WIN32
#include "console/write_signals.h"
#endif

int main(int argc, char** argv) {
    removeTemporaryFilesWhenInterrupted();
#ifndef _WIN32
    failWritesInsteadOfEnding();
#endif
    // The operations report a lack of memory with their own messages; this
    // is for what comes before them, the arguments and the password.
    try {
        return runCommandLine(mainArguments(argc, argv));
    } catch (const std::bad_alloc&) {
        writeStandardError("morvane-cli: not enough memory\n");
        return 1;
    }
}
