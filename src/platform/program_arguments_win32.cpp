#include "platform/program_arguments_win32.h"

#include <windows.h>
// After <windows.h>, whose types it uses.
#include <shellapi.h>

#include "platform/unique_handle_win32.h"
#include "platform/wide_text_win32.h"

std::vector<std::string> programArguments() {
    int count = 0;
    const UniqueLocalMemory<LPWSTR*> list(CommandLineToArgvW(GetCommandLineW(), &count));
    std::vector<std::string> arguments;
    if (!list) return arguments;
    for (int i = 1; i < count; ++i) arguments.push_back(narrowName(list.get()[i]));
    return arguments;
}
