#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>

#include "cli_run.h"

extern char** environ;

namespace {

struct Pipe {
    Pipe() { (void)pipe2(fds.data(), O_CLOEXEC); }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;
    ~Pipe() {
        closeRead();
        closeWrite();
    }
    void closeRead() { closeEnd(0); }
    void closeWrite() { closeEnd(1); }
    int read() const { return fds[0]; }
    int write() const { return fds[1]; }

  private:
    void closeEnd(int end) {
        if (fds[end] >= 0) close(fds[end]);
        fds[end] = -1;
    }
    std::array<int, 2> fds{-1, -1};
};

// Reads both pipes to their end at once, so that neither fills and stalls.
void drain(Pipe& out, Pipe& err, CliRun& run) {
    pollfd polled[2] = {{out.read(), POLLIN, 0}, {err.read(), POLLIN, 0}};
    std::string* texts[2] = {&run.out, &run.err};
    int open = 2;
    while (open > 0) {
        if (poll(polled, 2, -1) < 0) return;
        for (int i = 0; i < 2; ++i) {
            if (polled[i].fd < 0 || polled[i].revents == 0) continue;
            char buffer[4096];
            const ssize_t got = ::read(polled[i].fd, buffer, sizeof buffer);
            if (got > 0) {
                texts[i]->append(buffer, static_cast<std::size_t>(got));
            } else {
                polled[i].fd = -1;
                --open;
            }
        }
    }
}

}  // namespace

CliRun runMorvaneCli(const std::vector<std::string>& arguments, const std::string& input) {
    // A run that ends before reading its input must not end the test with it.
    signal(SIGPIPE, SIG_IGN);
    Pipe in, out, err;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in.read(), STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out.write(), STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err.write(), STDERR_FILENO);
    // A session of its own has no controlling terminal, as in a script.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);

    std::vector<char*> argv{const_cast<char*>(MORVANE_CLI)};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    const int spawned =
        posix_spawn(&child, MORVANE_CLI, &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    CliRun run;
    if (spawned != 0) return run;

    in.closeRead();
    out.closeWrite();
    err.closeWrite();
    (void)!write(in.write(), input.data(), input.size());
    in.closeWrite();
    drain(out, err, run);
    int status = 0;
    if (waitpid(child, &status, 0) == child && WIFEXITED(status)) run.status = WEXITSTATUS(status);
    return run;
}
