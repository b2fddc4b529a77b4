#pragma once

#include <filesystem>

#include "temp_folder.h"

// The folder is the process's current one while this lives, as a user's
// shell's is for a bare name typed at its prompt.
class InCurrentFolder {
  public:
    explicit InCurrentFolder(const TempFolder& folder) : before_(std::filesystem::current_path()) {
        std::filesystem::current_path(fsPath(folder.file("")));
    }
    InCurrentFolder(const InCurrentFolder&) = delete;
    InCurrentFolder& operator=(const InCurrentFolder&) = delete;
    ~InCurrentFolder() { std::filesystem::current_path(before_); }

  private:
    std::filesystem::path before_;
};
