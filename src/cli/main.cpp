#include "platform/main_arguments.h"
#include "run_command_line.h"

int main(int argc, char** argv) {
    return runCommandLine(mainArguments(argc, argv));
}
