// Loaded into morvane-cli with LD_PRELOAD: interrupts the run as it makes
// its temporary file, or holds it still at the call that gives its output
// the target's name (renameat, renameat2 or linkat
// into one folder), so that a test can play another user who swaps a name
// in that moment. Set by the environment, read once at load:
//   MORVANE_PAUSE_FOLDER   the folder the output is written in (absolute)
//   MORVANE_PAUSE_WHEN     "before" the call (the name given is the one the
//                          file is renamed from) or "after" it (the name
//                          given is the one it now has)
//   MORVANE_PAUSE_SIGNALS  a folder where the library writes "paused",
//                          holding that name, and then waits for "resume"
//   MORVANE_PAUSE_NO_TMPFILE  "1": every O_TMPFILE open fails, as on a file
//                          system without it
//   MORVANE_RAISE_AT_MAKING  a signal's number: sent to the process as soon
//                          as it has made a file under a temporary name,
//                          before the call that made it returns
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "wait_limit.h"

namespace {

template <typename Function>
Function real(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

const char* setting(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Whether the folder descriptor is the watched folder.
bool watched(int folder) {
    const std::string wanted = setting("MORVANE_PAUSE_FOLDER");
    if (wanted.empty()) return false;
    char path[PATH_MAX];
    const std::string link = "/proc/self/fd/" + std::to_string(folder);
    const ssize_t length = readlink(link.c_str(), path, sizeof path - 1);
    return length > 0 && std::string(path, static_cast<std::size_t>(length)) == wanted;
}

// Says which name is in play, and waits for the test to have done its part.
void pause(const char* name) {
    const std::string signals = setting("MORVANE_PAUSE_SIGNALS");
    const std::string paused = signals + "/paused";
    const std::string resume = signals + "/resume";
    const int note = ::open((paused + ".part").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (note < 0) return;
    (void)!::write(note, name, std::strlen(name));
    ::close(note);
    ::rename((paused + ".part").c_str(), paused.c_str());
    const WaitDeadline deadline;
    while (access(resume.c_str(), F_OK) != 0 && !deadline.passed()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

bool pausesBefore() {
    return std::strcmp(setting("MORVANE_PAUSE_WHEN"), "before") == 0;
}

// Runs the call that names a file in the folder, with the pause around it.
template <typename Call>
int naming(int toFolder, const char* from, const char* to, Call call) {
    const bool held = watched(toFolder);
    if (held && pausesBefore()) pause(from);
    const int result = call();
    const int error = errno;
    if (held && !pausesBefore() && result == 0) pause(to);
    errno = error;
    return result;
}

}  // namespace

extern "C" {

int renameat(int fromFolder, const char* from, int toFolder, const char* to) {
    static auto realRenameat = real<int (*)(int, const char*, int, const char*)>("renameat");
    return naming(toFolder, from, to, [&] { return realRenameat(fromFolder, from, toFolder, to); });
}

int renameat2(int fromFolder, const char* from, int toFolder, const char* to, unsigned int flags) {
    static auto realRenameat2 =
        real<int (*)(int, const char*, int, const char*, unsigned int)>("renameat2");
    return naming(toFolder, from, to,
                  [&] { return realRenameat2(fromFolder, from, toFolder, to, flags); });
}

int linkat(int fromFolder, const char* from, int toFolder, const char* to, int flags) {
    static auto realLinkat = real<int (*)(int, const char*, int, const char*, int)>("linkat");
    return naming(toFolder, from, to,
                  [&] { return realLinkat(fromFolder, from, toFolder, to, flags); });
}

int openat(int folder, const char* path, int flags, ...) {
    static auto realOpenat = real<int (*)(int, const char*, int, ...)>("openat");
    mode_t mode = 0;
    if ((flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE) {
        va_list arguments;
        va_start(arguments, flags);
        mode = static_cast<mode_t>(va_arg(arguments, int));
        va_end(arguments);
    }
    if ((flags & O_TMPFILE) == O_TMPFILE &&
        std::strcmp(setting("MORVANE_PAUSE_NO_TMPFILE"), "1") == 0) {
        errno = EOPNOTSUPP;
        return -1;
    }
    const int opened = realOpenat(folder, path, flags, mode);
    const int signal = std::atoi(setting("MORVANE_RAISE_AT_MAKING"));
    const char* name = std::strrchr(path, '/') ? std::strrchr(path, '/') + 1 : path;
    if (opened >= 0 && signal > 0 && (flags & O_CREAT) && std::strncmp(name, ".morvane-", 9) == 0) {
        raise(signal);
    }
    return opened;
}

int openat64(int folder, const char* path, int flags, ...) {
    mode_t mode = 0;
    if ((flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE) {
        va_list arguments;
        va_start(arguments, flags);
        mode = static_cast<mode_t>(va_arg(arguments, int));
        va_end(arguments);
    }
    return openat(folder, path, flags, mode);
}

}  // extern "C"
