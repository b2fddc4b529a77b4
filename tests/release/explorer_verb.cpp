#include "release/explorer_verb.h"

#include <windows.h>

#include "platform/wide_text_win32.h"
#include "release/release_files.h"
#include "started_process_win32.h"

std::optional<std::string> explorerCommandFor(const std::string& file) {
    const std::optional<std::string> command = registryText(HKEY_CURRENT_USER, VERB_COMMAND_KEY);
    if (!command) return std::nullopt;
    std::string line;
    for (std::size_t at = 0; at < command->size(); ++at) {
        if (command->compare(at, 2, "%1") == 0) {
            line += file;
            ++at;
        } else {
            line += (*command)[at];
        }
    }
    return line;
}

UniqueKernelHandle startCommandLine(const std::string& commandLine) {
    std::wstring line = widen(commandLine);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION started{};
    if (!startProcess(nullptr, line, FALSE, 0, startup, started)) {
        return UniqueKernelHandle();
    }
    CloseHandle(started.hThread);
    return UniqueKernelHandle(started.hProcess);
}
