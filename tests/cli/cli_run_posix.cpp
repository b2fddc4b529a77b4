#include <fcntl.h>
#include <linux/capability.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>

#include "cli/cli_run.h"

namespace {

struct Pipe {
    Pipe() { (void)!pipe2(fds.data(), O_CLOEXEC); }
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
    int releaseRead() { return std::exchange(fds[0], -1); }

  private:
    void closeEnd(int end) {
        if (fds[end] >= 0) close(fds[end]);
        fds[end] = -1;
    }
    std::array<int, 2> fds{-1, -1};
};

// Reads both pipes to their end at once, so that neither fills and stalls;
// one that the test closed already is not there to read.
void drain(int out, int err, CliRun& run) {
    pollfd polled[2] = {{out, POLLIN, 0}, {err, POLLIN, 0}};
    std::string* texts[2] = {&run.out, &run.err};
    int open = (out >= 0) + (err >= 0);
    while (open > 0) {
        if (poll(polled, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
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

CliProcess::CliProcess(CliBuild build, const std::vector<std::string>& arguments,
                       const std::string& input, const ProcessSetup& setup) {
    // A run that ends before reading its input must not end the test with it.
    signal(SIGPIPE, SIG_IGN);
    std::vector<std::string> command;
    if (!setup.shellScript.empty()) command = {"/bin/bash", "-c", setup.shellScript};
    command.push_back(build == CliBuild::Shipped ? MORVANE_SHIPPED_CLI : MORVANE_CLI);
    command.insert(command.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : command) argv.push_back(word.data());
    argv.push_back(nullptr);

    Pipe in, out, err;
    pid_ = fork();
    if (pid_ == 0) {
        // Only what is safe between fork and exec in a process with threads.
        dup2(in.read(), STDIN_FILENO);
        dup2(out.write(), STDOUT_FILENO);
        dup2(err.write(), STDERR_FILENO);
        // A session of its own has no controlling terminal, as in a script.
        setsid();
        // As a shell starts a command in the foreground, whatever this test
        // was started with.
        for (const int reset : {SIGPIPE, SIGINT, SIGTERM, SIGHUP}) signal(reset, SIG_DFL);
        // No core file of a run that a test ends with SIGQUIT, in whatever
        // folder the test runs, unless the test raises the limit again.
        rlimit noCore{};
        getrlimit(RLIMIT_CORE, &noCore);
        noCore.rlim_cur = 0;
        setrlimit(RLIMIT_CORE, &noCore);
        if (!setup.folder.empty() && chdir(setup.folder.c_str()) != 0) _exit(126);
        if (setup.umask) umask(*setup.umask);
        for (const auto& [resource, value] : setup.limits) {
            const rlimit limit{value, value};
            if (setrlimit(resource, &limit) != 0) _exit(126);
        }
        // Dropped from the bounding set, it is not among what the program is
        // given at exec, root or not; without leave to drop it, the test runs
        // as a user, who has none.
        if (setup.withoutLockPrivilege) prctl(PR_CAPBSET_DROP, CAP_IPC_LOCK, 0, 0, 0);
        execv(argv[0], argv.data());
        _exit(127);
    }
    if (pid_ < 0) return;
    in.closeRead();
    out.closeWrite();
    err.closeWrite();
    (void)!write(in.write(), input.data(), input.size());
    in.closeWrite();
    out_ = out.releaseRead();
    err_ = err.releaseRead();
}

CliProcess::~CliProcess() {
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (out_ >= 0) close(out_);
    if (err_ >= 0) close(err_);
}

bool CliProcess::started() const {
    return pid_ > 0;
}

unsigned long CliProcess::id() const {
    return static_cast<unsigned long>(pid_);
}

bool CliProcess::running() {
    siginfo_t info{};
    return pid_ > 0 &&
           waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           info.si_pid == 0;
}

void CliProcess::interrupt(int how) {
    if (pid_ > 0) kill(pid_, how);
}

bool CliProcess::readOutput(std::size_t bytes) {
    while (outputRead_.size() < bytes) {
        char buffer[4096];
        const ssize_t got = ::read(out_, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        outputRead_.append(buffer, static_cast<std::size_t>(got));
    }
    return true;
}

void CliProcess::closeOutput() {
    if (out_ >= 0) close(out_);
    out_ = -1;
}

CliRun CliProcess::finish() {
    CliRun run;
    if (pid_ <= 0) return run;
    run.out = std::move(outputRead_);
    drain(out_, err_, run);
    int status = 0;
    if (waitpid(pid_, &status, 0) == pid_) {
        if (WIFEXITED(status)) run.status = WEXITSTATUS(status);
        if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);
        run.coreDumped = WIFSIGNALED(status) && WCOREDUMP(status);
    }
    pid_ = -1;
    return run;
}

CliRun runMorvaneCli(CliBuild build, const std::vector<std::string>& arguments,
                     const std::string& input) {
    return CliProcess(build, arguments, input).finish();
}
