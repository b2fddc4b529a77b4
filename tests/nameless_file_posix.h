#pragma once

#include <sys/types.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

// The file that a process is writing in the folder before it has a name
// there (Linux's O_TMPFILE), as the path through /proc that stat and open
// follow to it; nothing while it has none. The kernel shows such a file as
// "FOLDER/#INODE (deleted)".
inline std::optional<std::string> namelessFileIn(const std::string& folder, pid_t process) {
    const std::filesystem::path descriptors =
        "/proc/" + std::to_string(process == 0 ? getpid() : process) + "/fd";
    std::string prefix = std::filesystem::path(folder).lexically_normal().string();
    while (prefix.size() > 1 && prefix.back() == '/') prefix.pop_back();
    prefix += "/#";
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(descriptors, error)) {
        std::error_code unreadable;
        const std::string points = std::filesystem::read_symlink(entry.path(), unreadable).string();
        if (!unreadable && points.starts_with(prefix) && points.ends_with(" (deleted)")) {
            return entry.path().string();
        }
    }
    return std::nullopt;
}
