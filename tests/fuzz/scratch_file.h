#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>

// The one file a fuzzing process writes and opens for every input. It lives in
// /dev/shm where there is one, so that thousands of writes a second cost no
// disk; the process id keeps parallel fuzzers apart.
class ScratchFile {
  public:
    explicit ScratchFile(const std::string& name) {
        const std::filesystem::path memory = "/dev/shm";
        const std::filesystem::path folder =
            std::filesystem::is_directory(memory) ? memory : std::filesystem::temp_directory_path();
        path_ = (folder / ("morvane-fuzz-" + std::to_string(getpid()) + "-" + name)).string();
    }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;
    ~ScratchFile() { std::remove(path_.c_str()); }

    const std::string& path() const { return path_; }

    // A harness that cannot write its input would test nothing, so it stops.
    void write(std::span<const unsigned char> first, std::span<const unsigned char> second = {}) {
        std::ofstream out(path_, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(first.data()),
                  static_cast<std::streamsize>(first.size()));
        out.write(reinterpret_cast<const char*>(second.data()),
                  static_cast<std::streamsize>(second.size()));
        if (!out.flush()) std::abort();
    }

  private:
    std::string path_;
};
