#include <clocale>
#include <new>

#include "cli/exit_status.h"
#include "cli/phrases.h"
#include "cli/run_command_line.h"
#include "console/main_arguments.h"
#include "platform/core_dumps.h"
#include "platform/temporary_files.h"
#ifndef _WIN32
#include "console/write_signals.h"
#endif

int main(int argc, char** argv) {
    refuseMemoryDumps();
    removeTemporaryFilesWhenInterrupted();
#ifndef _WIN32
    failWritesInsteadOfEnding();
#endif
#ifndef _WIN32
    // The terminal's character set, for what is typed there, and the
    // language of the system's reasons; numbers stay as C writes them.
    std::setlocale(LC_CTYPE, "");
    std::setlocale(LC_MESSAGES, "");
#endif
    // The operations report a lack of memory with their own messages; this
    // is for what comes before them, the arguments and the password.
    try {
        return runCommandLine(mainArguments(argc, argv));
    } catch (const std::bad_alloc&) {
        complain(say(NOT_ENOUGH_MEMORY));
        return static_cast<int>(ExitStatus::OtherFailure);
    }
}
