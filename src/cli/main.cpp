#include <string>
#include <vector>

#include "run_command_line.h"

#ifdef _WIN32
#include "platform/program_arguments_win32.h"

// main's narrow arguments are in the ANSI code page; the program's text is UTF-8.
static std::vector<std::string> arguments(int, char**) {
    return programArguments();
}
#else
static std::vector<std::string> arguments(int argc, char** argv) {
    return std::vector<std::string>(argv + 1, argv + argc);
}
#endif

int main(int argc, char** argv) {
    return runCommandLine(arguments(argc, argv));
}
