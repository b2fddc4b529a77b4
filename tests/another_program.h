#pragma once

// What another program does to a file while Morvane reads it, through a
// handle of its own: writes into it in place, as a database, a log or an
// editor's autosave does, or only reads it, or keeps it open to write.
#include <chrono>
#include <cstdint>
#include <fstream>
#include <string>
#include <thread>

#include "temp_folder.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#endif

// The time of the file's last write, as its file system keeps it.
inline std::int64_t lastWriteTime(const std::string& path) {
#ifdef _WIN32
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(fsPath(path).wstring().c_str(), GetFileExInfoStandard, &data)) {
        return -1;
    }
    return static_cast<std::int64_t>(data.ftLastWriteTime.dwHighDateTime) << 32 |
           data.ftLastWriteTime.dwLowDateTime;
#else
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) return -1;
    return static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1'000'000'000 +
           status.st_mtim.tv_nsec;
#endif
}

// Writes `bytes` over the file's own at `offset`, keeping its size, and
// again until its time of last write has moved: a write within the same
// tick of the clock that stamps it leaves the time as it was, which no
// reader can tell from no write at all.
inline void writeInPlace(const std::string& path, std::uint64_t offset, const std::string& bytes) {
    const std::int64_t before = lastWriteTime(path);
    for (;;) {
        std::fstream file(fsPath(path), std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(static_cast<std::streamoff>(offset));
        file << bytes;
        file.close();
        if (lastWriteTime(path) != before) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

#ifndef _WIN32
// Writes in place and then sets the time of last write back to what it was,
// as a program that hides its writes does.
inline void writeInPlaceAndPutTheTimeBack(const std::string& path, std::uint64_t offset,
                                          const std::string& bytes) {
    struct stat before {};
    stat(path.c_str(), &before);
    writeInPlace(path, offset, bytes);
    const timespec times[] = {before.st_atim, before.st_mtim};
    utimensat(AT_FDCWD, path.c_str(), times, 0);
}
#endif

// Reads the whole file, as a viewer, a backup or a virus scanner does.
inline void readWhole(const std::string& path) {
    static_cast<void>(readFile(path));
}
