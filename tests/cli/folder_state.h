#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <string>

#include "temp_folder.h"

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>

#include "nameless_file_posix.h"
#endif

// What one name in a folder holds, as a check of a whole folder compares it:
// a file's bytes and permissions, where a link points, or what else it is.
struct FolderEntry {
    std::string kind;     // "file", "link", "folder" or "other"
    std::string content;  // a file's bytes, a link's target
    unsigned mode = 0;    // POSIX permission bits; 0 on Windows
    friend bool operator==(const FolderEntry&, const FolderEntry&) = default;
};

// Shown in a failure without a megabyte of bytes.
inline void PrintTo(const FolderEntry& entry, std::ostream* out) {
    *out << entry.kind << " of " << entry.content.size() << " bytes, mode 0" << std::oct
         << entry.mode << std::dec;
    if (entry.kind == "link") *out << " to " << entry.content;
}

using FolderState = std::map<std::string, FolderEntry>;

inline FolderEntry folderEntry(const std::string& path) {
    FolderEntry entry;
#ifdef _WIN32
    const std::filesystem::file_status status = std::filesystem::symlink_status(fsPath(path));
    if (std::filesystem::is_regular_file(status)) {
        entry.kind = "file";
        entry.content = readFile(path);
    } else {
        entry.kind = std::filesystem::is_directory(status) ? "folder" : "other";
    }
#else
    struct stat status {};
    if (lstat(path.c_str(), &status) != 0) return {"gone", "", 0};
    entry.mode = status.st_mode & 07777;
    if (S_ISREG(status.st_mode)) {
        entry.kind = "file";
        entry.content = readFile(path);
    } else if (S_ISLNK(status.st_mode)) {
        entry.kind = "link";
        entry.mode = 0;
        entry.content = std::filesystem::read_symlink(path).string();
    } else {
        entry.kind = S_ISDIR(status.st_mode) ? "folder" : "other";
    }
#endif
    return entry;
}

// The temporary file that process `process` is writing in the folder, once
// there is one: under its temporary name, or, on Linux, with none yet, as a
// path through /proc.
inline std::optional<std::string> temporaryFile(const TempFolder& folder, unsigned long process) {
    const std::string prefix = ".morvane-" + std::to_string(process) + "-";
    for (const std::string& name : folder.names()) {
        if (name.starts_with(prefix)) return folder.file(name);
    }
#ifdef _WIN32
    return std::nullopt;
#else
    return namelessFileIn(folder.file(""), static_cast<pid_t>(process));
#endif
}

// Everything in the folder, by name.
inline FolderState folderState(const TempFolder& folder) {
    FolderState state;
    for (const std::string& name : folder.names()) state[name] = folderEntry(folder.file(name));
    return state;
}

// Everything in the folder and below it, by name from the folder, each as
// folderEntry sees it: a link is not followed.
inline FolderState treeState(const TempFolder& folder) {
    FolderState state;
    const std::filesystem::path root = fsPath(folder.file(""));
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        const std::u8string name = entry.path().lexically_relative(root).generic_u8string();
        state[std::string(name.begin(), name.end())] =
            folderEntry(folder.file(std::string(name.begin(), name.end())));
    }
    return state;
}
