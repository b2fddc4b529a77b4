/* A library of Linux's that Wine's programs are started with (LD_PRELOAD):
 * it notes each fsync and fdatasync, which FlushFileBuffers comes to under
 * Wine, with the path that the file has at that moment, in the file that
 * MORVANE_FLUSH_LOG names. What a program flushes after a rename is noted
 * under the new name. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

static void note(const char* call, int fd) {
    const char* log = getenv("MORVANE_FLUSH_LOG");
    if (!log) return;
    char link[64];
    char path[4096];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    ssize_t length = readlink(link, path, sizeof path - 1);
    if (length < 0) length = 0;
    path[length] = '\0';
    const int out = open(log, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (out < 0) return;
    char line[sizeof path + 32];
    const int size = snprintf(line, sizeof line, "%s %s\n", call, path);
    if (size > 0) (void)!write(out, line, (size_t)size);
    close(out);
}

int fsync(int fd) {
    static int (*real)(int);
    if (!real) real = (int (*)(int))dlsym(RTLD_NEXT, "fsync");
    note("fsync", fd);
    return real(fd);
}

int fdatasync(int fd) {
    static int (*real)(int);
    if (!real) real = (int (*)(int))dlsym(RTLD_NEXT, "fdatasync");
    note("fdatasync", fd);
    return real(fd);
}
