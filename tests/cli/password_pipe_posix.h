#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "cli/cli_run.h"

// A named pipe that a run takes its password from (--password-file PIPE),
// so that a test can act at the moment the run waits for it.

// The pipe's writing end, opened once the run waits in its open of the pipe:
// a writer's open that does not wait succeeds only then. -1 when the run
// ended first.
inline int openedOnceTheRunWaits(CliProcess& cli, const std::string& pipe) {
    int writer = -1;
    while ((writer = open(pipe.c_str(), O_WRONLY | O_NONBLOCK)) < 0 && cli.running()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return writer;
}

// Writes the password and closes the pipe, which ends the run's line.
inline bool givePassword(int writer, const std::string& password) {
    const bool written =
        write(writer, password.data(), password.size()) == static_cast<ssize_t>(password.size());
    close(writer);
    return written;
}
