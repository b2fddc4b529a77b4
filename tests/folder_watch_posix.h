#pragma once

#include <sys/inotify.h>
#include <unistd.h>

#include <string>
#include <vector>

// What happened to the names in a folder, in order, as inotify saw it. The
// watch is on the folder itself: it goes with it when it is renamed.
class FolderWatch {
  public:
    explicit FolderWatch(const std::string& folder) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        if (fd_ >= 0) inotify_add_watch(fd_, folder.c_str(), IN_ATTRIB | IN_MOVED_TO | IN_CREATE);
    }
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;
    ~FolderWatch() {
        if (fd_ >= 0) close(fd_);
    }
    bool watching() const { return fd_ >= 0; }

    // "create NAME", "attrib NAME", "moved to NAME", one a line.
    std::vector<std::string> events() const {
        std::vector<std::string> seen;
        alignas(inotify_event) char buffer[64 * 1024];
        for (;;) {
            const ssize_t got = read(fd_, buffer, sizeof buffer);
            if (got <= 0) return seen;
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                const std::string name = event->len ? event->name : "";
                if (event->mask & IN_CREATE) seen.push_back("create " + name);
                if (event->mask & IN_ATTRIB) seen.push_back("attrib " + name);
                if (event->mask & IN_MOVED_TO) seen.push_back("moved to " + name);
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
    }

  private:
    int fd_;
};
