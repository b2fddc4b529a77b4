#pragma once

#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <exception>
#include <fstream>
#include <functional>
#include <string>

// Runs the check in a forked child, so that what it changes for its process (a
// private mount, a resource limit) ends with it, and a crash comes back as a
// line of text rather than taking the test program down. Returns what the
// check returned, followed by how the child ended when it did not end well.
inline std::string inChild(const std::function<std::string()>& check) {
    int channel[2];
    if (pipe(channel) != 0) return "no pipe";
    const pid_t pid = fork();
    if (pid < 0) return "no fork";
    if (pid == 0) {
        close(channel[0]);
        std::string text;
        try {
            text = check();
        } catch (const std::exception& thrown) {
            // Uncaught, it would end the program; here it would run the
            // test framework's handler in the child.
            text = std::string("child threw ") + thrown.what();
        }
        for (std::size_t at = 0; at < text.size();) {
            const ssize_t put = write(channel[1], text.data() + at, text.size() - at);
            if (put <= 0) break;
            at += static_cast<std::size_t>(put);
        }
        _exit(0);  // no test framework teardown in the child
    }
    close(channel[1]);
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t got = read(channel[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        text.append(buffer, static_cast<std::size_t>(got));
    }
    close(channel[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFSIGNALED(status)) text += "child died of signal " + std::to_string(WTERMSIG(status));
    if (WIFEXITED(status) && WEXITSTATUS(status) != 0) {
        text += "child exited with " + std::to_string(WEXITSTATUS(status));
    }
    return text;
}

// In a child: a mount namespace of its own, so that what it mounts no other
// process sees and nothing is left mounted when it ends. Needs CAP_SYS_ADMIN.
[[nodiscard]] inline bool ownMountNamespace() {
    return unshare(CLONE_NEWNS) == 0 &&
           mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

// In a child: caps the address space at this much beyond what the process
// already maps, so that a larger allocation fails at once, whatever the
// machine's memory and overcommit policy.
[[nodiscard]] inline bool limitAddressSpaceGrowth(std::uint64_t bytes) {
    std::ifstream status("/proc/self/status");
    std::string line;
    std::uint64_t mappedKiB = 0;
    while (std::getline(status, line)) {
        if (line.rfind("VmSize:", 0) == 0) mappedKiB = std::stoull(line.substr(7));
    }
    const rlimit limit{mappedKiB * 1024 + bytes, mappedKiB * 1024 + bytes};
    return mappedKiB != 0 && setrlimit(RLIMIT_AS, &limit) == 0;
}
