// Loaded into morvane-cli with LD_PRELOAD: counts the calls that it makes
// on the files of one folder, and fails the Nth of one kind, as a disk, a
// network file system or a reader that goes would. Set by the environment,
// read once at load:
//   MORVANE_FAIL_FOLDER  the folder whose files count (an absolute path);
//                        standard output counts too
//   MORVANE_FAIL_KIND    open, read, pread, write, pwrite, fsync, rename,
//                        renameat2, link, close or unlink
//   MORVANE_FAIL_AT      N, from 1; 0 or none: count only
//   MORVANE_FAIL_HOW     for write and pwrite, "short": half is written and
//                        the call says so, rather than an error; for
//                        renameat2 and link, "appear": a file appears at the
//                        target first, as another program's would
//   MORVANE_FAIL_FALLBACK  "1": every renameat2 fails with EINVAL and every
//                        O_TMPFILE open with EOPNOTSUPP, as on a file system
//                        without either
//   MORVANE_FAIL_REPORT  where the counts and what happened go at exit
// The 64-bit names are the same calls on x86-64. A failed call fails as
// the system's would: EIO (ENOSPC for writes,
// EINVAL for renameat2, whose caller then falls back to a link). A close
// that fails has closed the descriptor all the same, as Linux's does.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The values index counts and KIND_NAMES, so a new kind goes before KINDS, which sizes both, and
// its name goes at the same place in KIND_NAMES. Several wrappers can share a kind: open, open64,
// openat and openat64 all add to OPEN.
enum Kind {
    OPEN,
    READ,
    PREAD,
    WRITE,
    PWRITE,
    FSYNC,
    RENAME,
    RENAMEAT2,
    LINK,
    CLOSE,
    UNLINK,
    KINDS
};
// Read in both directions: start matches MORVANE_FAIL_KIND against these words, and finish prints
// them as the keys of the report, which the test looks up by the same spelling.
constexpr const char* KIND_NAMES[KINDS] = {"open",   "read",  "pread",  "write",
                                           "pwrite", "fsync", "rename", "renameat2",
                                           "link",   "close", "unlink"};

// What the order of a commit is checked by: each flush, and each call that
// put a file under a new name.
enum Step : char { FLUSHED_FILE = 'f', FLUSHED_FOLDER = 'd', NAMED = 'n' };

// A descriptor numbered 4096 or more is never tracked, so calls on it go straight through,
// uncounted.
constexpr int MOST_FDS = 4096;
constexpr int MOST_STEPS = 256;

// Shared by all the wrappers. The settings are written in start; the counters and flags are atomic
// because calls may come from several threads. With the values given here nothing is counted:
// folderSize 0 makes inFolder refuse every path, and no descriptor is tracked.
struct State {
    char folder[4096] = {};
    std::size_t folderSize = 0;
    int kind = -1;
    long at = 0;
    bool shortWrite = false;
    bool appear = false;
    bool fallback = false;
    char report[4096] = {};
    std::atomic<long> counts[KINDS] = {};
    std::atomic<bool> tracked[MOST_FDS] = {};
    std::atomic<bool> injected{false};
    std::atomic<bool> named{false};  // a file was put under its new name
    std::atomic<bool> injectedAfterNamed{false};
    std::atomic<int> stepCount{0};
    char steps[MOST_STEPS] = {};
};
State state;

// RTLD_NEXT finds the definition that comes after this library's own in the search order. A plain
// call by name would come back to the wrapper here and recurse. Callers keep the result in a
// function-local static, so each looks its symbol up once, on first use.
template <typename Function>
Function real(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

// The character after the prefix must end the path or a component: for the folder /tmp/a, both
// /tmp/a and /tmp/a/x count, but /tmp/ab does not. The comparison is of text alone, so a relative
// path does not match here.
bool inFolder(const char* path) {
    return state.folderSize != 0 && path != nullptr &&
           std::strncmp(path, state.folder, state.folderSize) == 0 &&
           (path[state.folderSize] == '/' || path[state.folderSize] == '\0');
}

bool trackedFd(int fd) {
    return fd >= 0 && fd < MOST_FDS && state.tracked[fd].load();
}

// Out-of-range numbers are ignored, which lets callers pass any descriptor.
void track(int fd, bool on) {
    if (fd >= 0 && fd < MOST_FDS) state.tracked[fd] = on;
}

// Follows the rule of the *at calls: an absolute path ignores the folder descriptor, and a
// relative one counts if that descriptor came from a counted open. AT_FDCWD is negative, so a path
// relative to the working directory does not count.
bool atTracked(int folder, const char* path) {
    return path != nullptr && (path[0] == '/' ? inFolder(path) : trackedFd(folder));
}

// fetch_add gives each caller a slot of its own, even across threads. Past MOST_STEPS the count
// still grows but nothing is stored, which is why finish clamps it before printing.
void step(Step what) {
    const int at = state.stepCount.fetch_add(1);
    if (at < MOST_STEPS) state.steps[at] = what;
}

// Counts the call, and says whether it is the one to fail.
bool failsNow(Kind kind) {
    // Raised before the comparison, so numbers start at 1 and an at of 0 matches no call. With
    // kind write and at 3, the first two counted writes pass, the third fails and the fourth
    // passes again. Callers must ask once per call, and only for calls on the folder's files or
    // standard output, or the numbers of a counting run would not fit the failing run.
    const long number = ++state.counts[kind];
    if (kind != state.kind || number != state.at) return false;
    state.injected = true;
    // Lets the test tell a failure after the output got its name, when the target may rightly be
    // in place, from one before it.
    if (state.named) state.injectedAfterNamed = true;
    return true;
}

int failWith(int error) {
    errno = error;
    return -1;
}

// Runs when the library is loaded, before main. Without a folder, or with one too long for the
// buffer, it returns before anything is set, so no call is counted and no report is written.
__attribute__((constructor)) void start() {
    const char* folder = std::getenv("MORVANE_FAIL_FOLDER");
    if (folder == nullptr || std::strlen(folder) >= sizeof state.folder) return;
    std::strcpy(state.folder, folder);
    state.folderSize = std::strlen(folder);
    // inFolder expects the separator just after the prefix, so /tmp/a/ is cut to /tmp/a, from size
    // 7 to 6.
    while (state.folderSize > 1 && state.folder[state.folderSize - 1] == '/') {
        state.folder[--state.folderSize] = '\0';
    }
    // An empty or unknown word leaves kind at -1, which equals no Kind: the run only counts. The
    // test's counting runs pass an empty word.
    const char* kind = std::getenv("MORVANE_FAIL_KIND");
    for (int k = 0; kind != nullptr && k < KINDS; ++k) {
        if (std::strcmp(kind, KIND_NAMES[k]) == 0) state.kind = k;
    }
    if (const char* at = std::getenv("MORVANE_FAIL_AT")) state.at = std::atol(at);
    if (const char* how = std::getenv("MORVANE_FAIL_HOW")) {
        state.shortWrite = std::strcmp(how, "short") == 0;
        state.appear = std::strcmp(how, "appear") == 0;
    }
    if (const char* fallback = std::getenv("MORVANE_FAIL_FALLBACK")) {
        state.fallback = std::strcmp(fallback, "1") == 0;
    }
    if (const char* report = std::getenv("MORVANE_FAIL_REPORT")) {
        if (std::strlen(report) < sizeof state.report) std::strcpy(state.report, report);
    }
    // Standard output is not opened through a wrapper here, so it is marked by hand for its writes
    // to count.
    track(STDOUT_FILENO, true);
}

// Runs at a normal exit. A process killed by a signal does not get here and leaves no report.
__attribute__((destructor)) void finish() {
    if (state.report[0] == '\0') return;
    char text[8192];
    int size = 0;
    for (int k = 0; k < KINDS; ++k) {
        size += std::snprintf(text + size, sizeof text - size, "%s %ld\n", KIND_NAMES[k],
                              state.counts[k].load());
    }
    // steps has no terminating zero once full, so the length is clamped and handed to the %.*s
    // below.
    const int steps = state.stepCount.load() < MOST_STEPS ? state.stepCount.load() : MOST_STEPS;
    size +=
        std::snprintf(text + size, sizeof text - size, "injected %d\nafter-named %d\nsteps %.*s\n",
                      state.injected ? 1 : 0, state.injectedAfterNamed ? 1 : 0, steps, state.steps);
    // The report is written through the real calls, so writing it neither adds to the counts nor
    // can be the call that fails.
    static auto realOpen = real<int (*)(const char*, int, ...)>("open");
    static auto realWrite = real<ssize_t (*)(int, const void*, std::size_t)>("write");
    static auto realClose = real<int (*)(int)>("close");
    const int report = realOpen(state.report, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (report < 0) return;
    (void)!realWrite(report, text, static_cast<std::size_t>(size));
    realClose(report);
}

// The mode is passed only when a file may be created, and reading an argument that was not passed
// is undefined. O_TMPFILE contains the bits of O_DIRECTORY, so it is compared whole; a mere
// nonzero test would take the plain opening of a folder for it.
mode_t modeFrom(int flags, va_list arguments) {
    return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE
               ? static_cast<mode_t>(va_arg(arguments, int))
               : 0;
}

int opened(int fd, bool counted) {
    if (fd >= 0 && counted) track(fd, true);
    return fd;
}

int openatCounted(int folder, const char* path, int flags, mode_t mode) {
    static auto realOpenat = real<int (*)(int, const char*, int, ...)>("openat");
    const bool counted = atTracked(folder, path);
    // Comes before failsNow, so an open refused here has no number of its own. The whole-value
    // comparison keeps ordinary opens of folders working.
    if (counted && state.fallback && (flags & O_TMPFILE) == O_TMPFILE) {
        return failWith(EOPNOTSUPP);
    }
    if (counted && failsNow(OPEN)) return failWith(EIO);
    return opened(realOpenat(folder, path, flags, mode), counted);
}

int openCounted(const char* path, int flags, mode_t mode) {
    static auto realOpen = real<int (*)(const char*, int, ...)>("open");
    const bool counted = inFolder(path);
    if (counted && failsNow(OPEN)) return failWith(EIO);
    return opened(realOpen(path, flags, mode), counted);
}

ssize_t readCounted(Kind kind, int fd, void* buffer, std::size_t size, off_t offset) {
    static auto realRead = real<ssize_t (*)(int, void*, std::size_t)>("read");
    static auto realPread = real<ssize_t (*)(int, void*, std::size_t, off_t)>("pread");
    // A failed read does not reach the system, so the buffer and the file position stay as they
    // were.
    if (trackedFd(fd) && failsNow(kind)) return failWith(EIO);
    return kind == READ ? realRead(fd, buffer, size) : realPread(fd, buffer, size, offset);
}

ssize_t writeCounted(Kind kind, int fd, const void* bytes, std::size_t size, off_t offset) {
    static auto realWrite = real<ssize_t (*)(int, const void*, std::size_t)>("write");
    static auto realPwrite = real<ssize_t (*)(int, const void*, std::size_t, off_t)>("pwrite");
    const auto write = [&](std::size_t count) {
        return kind == WRITE ? realWrite(fd, bytes, count) : realPwrite(fd, bytes, count, offset);
    };
    // The order matters: failsNow counts as it answers, so it is asked only for tracked
    // descriptors.
    if (!trackedFd(fd) || !failsNow(kind)) return write(size);
    // Half is really written and the real call's count is returned: 65536 bytes asked for become
    // 32768. Half of one byte would be a write of nothing, so a single byte fails with ENOSPC
    // instead.
    if (state.shortWrite && size > 1) return write(size / 2);
    return failWith(ENOSPC);
}

}  // namespace

extern "C" {

// Variable arguments cannot be handed on as they are, so each open wrapper reads the mode itself
// and passes it as a plain parameter.
int open(const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeFrom(flags, arguments);
    va_end(arguments);
    return openCounted(path, flags, mode);
}

int open64(const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeFrom(flags, arguments);
    va_end(arguments);
    return openCounted(path, flags, mode);
}

int openat(int folder, const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeFrom(flags, arguments);
    va_end(arguments);
    return openatCounted(folder, path, flags, mode);
}

int openat64(int folder, const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeFrom(flags, arguments);
    va_end(arguments);
    return openatCounted(folder, path, flags, mode);
}

ssize_t read(int fd, void* buffer, std::size_t size) {
    return readCounted(READ, fd, buffer, size, 0);
}

ssize_t pread(int fd, void* buffer, std::size_t size, off_t offset) {
    return readCounted(PREAD, fd, buffer, size, offset);
}

ssize_t pread64(int fd, void* buffer, std::size_t size, off_t offset) {
    return readCounted(PREAD, fd, buffer, size, offset);
}

ssize_t write(int fd, const void* bytes, std::size_t size) {
    return writeCounted(WRITE, fd, bytes, size, 0);
}

ssize_t pwrite(int fd, const void* bytes, std::size_t size, off_t offset) {
    return writeCounted(PWRITE, fd, bytes, size, offset);
}

ssize_t pwrite64(int fd, const void* bytes, std::size_t size, off_t offset) {
    return writeCounted(PWRITE, fd, bytes, size, offset);
}

int fsync(int fd) {
    static auto realFsync = real<int (*)(int)>("fsync");
    if (!trackedFd(fd)) return realFsync(fd);
    if (failsNow(FSYNC)) return failWith(EIO);
    const int flushed = realFsync(fd);
    struct stat status {};
    // Only a flush that succeeded becomes a step. The kind of file decides the letter, so a commit
    // in the right order reads f, n, d.
    if (flushed == 0 && fstat(fd, &status) == 0) {
        step(S_ISDIR(status.st_mode) ? FLUSHED_FOLDER : FLUSHED_FILE);
    }
    return flushed;
}

int close(int fd) {
    static auto realClose = real<int (*)(int)>("close");
    // Closing standard output is left uncounted, and its mark stays.
    const bool counted = trackedFd(fd) && fd != STDOUT_FILENO;
    // Cleared before the real close: once that returns, another thread's open may be given the
    // same number, and clearing later would wipe the new file's mark.
    if (counted) track(fd, false);
    const int closed = realClose(fd);
    // Asked after the real close, so the descriptor is gone even when the caller is told EIO.
    if (counted && failsNow(CLOSE)) return failWith(EIO);
    return closed;
}

int rename(const char* from, const char* to) {
    static auto realRename = real<int (*)(const char*, const char*)>("rename");
    // Either end in the folder is enough. The injected failure comes before the real call, so both
    // names are left as they were.
    const bool counted = inFolder(from) || inFolder(to);
    if (counted && failsNow(RENAME)) return failWith(EIO);
    const int renamed = realRename(from, to);
    if (counted && renamed == 0) {
        state.named = true;
        step(NAMED);
    }
    return renamed;
}

// Counts under RENAME too, so one numbering runs across both calls.
int renameat(int fromFolder, const char* from, int toFolder, const char* to) {
    static auto realRenameat = real<int (*)(int, const char*, int, const char*)>("renameat");
    const bool counted = atTracked(fromFolder, from) || atTracked(toFolder, to);
    if (counted && failsNow(RENAME)) return failWith(EIO);
    const int renamed = realRenameat(fromFolder, from, toFolder, to);
    if (counted && renamed == 0) {
        state.named = true;
        step(NAMED);
    }
    return renamed;
}

int renameat2(int fromFolder, const char* from, int toFolder, const char* to, unsigned int flags) {
    static auto realRenameat2 =
        real<int (*)(int, const char*, int, const char*, unsigned int)>("renameat2");
    static auto realOpenat = real<int (*)(int, const char*, int, ...)>("openat");
    static auto realWrite = real<ssize_t (*)(int, const void*, std::size_t)>("write");
    static auto realClose = real<int (*)(int)>("close");
    const bool counted = atTracked(fromFolder, from) || atTracked(toFolder, to);
    // Asked before the fallback below, so a renameat2 that fallback would refuse still gets a
    // number and can still make a file appear.
    if (counted && failsNow(RENAMEAT2)) {
        if (state.appear) {
            // O_EXCL leaves a file already at the target alone. The real calls keep this file out
            // of the counts and the tracking.
            const int appeared = realOpenat(toFolder, to, O_WRONLY | O_CREAT | O_EXCL, 0644);
            if (appeared >= 0) {
                (void)!realWrite(appeared, "appeared\n", 9);
                realClose(appeared);
            }
        }
        return failWith(EINVAL);
    }
    if (counted && state.fallback) return failWith(EINVAL);
    const int renamed = realRenameat2(fromFolder, from, toFolder, to, flags);
    if (counted && renamed == 0) {
        state.named = true;
        step(NAMED);
    }
    return renamed;
}

int link(const char* from, const char* to) {
    static auto realLink = real<int (*)(const char*, const char*)>("link");
    const bool counted = inFolder(from) || inFolder(to);
    if (counted && failsNow(LINK)) return failWith(EIO);
    const int linked = realLink(from, to);
    if (counted && linked == 0) {
        state.named = true;
        step(NAMED);
    }
    return linked;
}

int linkat(int fromFolder, const char* from, int toFolder, const char* to, int flags) {
    static auto realLinkat = real<int (*)(int, const char*, int, const char*, int)>("linkat");
    static auto realOpenat = real<int (*)(int, const char*, int, ...)>("openat");
    static auto realWrite = real<ssize_t (*)(int, const void*, std::size_t)>("write");
    static auto realClose = real<int (*)(int)>("close");
    // One end is enough here as well, which covers a source named outside the folder, such as an
    // unnamed file reached through /proc/self/fd.
    const bool counted = atTracked(fromFolder, from) || atTracked(toFolder, to);
    if (counted && failsNow(LINK)) {
        // With appear the wrapper does not return an error of its own: it goes on to the real
        // linkat, which fails with EEXIST because a link never replaces a file.
        if (!state.appear) return failWith(EIO);
        // The link then meets the file, as it would have.
        const int appeared = realOpenat(toFolder, to, O_WRONLY | O_CREAT | O_EXCL, 0644);
        if (appeared >= 0) {
            (void)!realWrite(appeared, "appeared\n", 9);
            realClose(appeared);
        }
    }
    const int linked = realLinkat(fromFolder, from, toFolder, to, flags);
    if (counted && linked == 0) {
        state.named = true;
        step(NAMED);
    }
    return linked;
}

// A failed unlink leaves the file in place, so the caller has to cope with a name it could not
// remove.
int unlink(const char* path) {
    static auto realUnlink = real<int (*)(const char*)>("unlink");
    if (inFolder(path) && failsNow(UNLINK)) return failWith(EIO);
    return realUnlink(path);
}

int unlinkat(int folder, const char* path, int flags) {
    static auto realUnlinkat = real<int (*)(int, const char*, int)>("unlinkat");
    if (atTracked(folder, path) && failsNow(UNLINK)) return failWith(EIO);
    return realUnlinkat(folder, path, flags);
}

}  // extern "C"
