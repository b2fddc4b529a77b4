#pragma once

#include <string>

// A link to a folder, made as Wine can make one: a symbolic link of Linux's
// (ln -s), which Wine follows as the folder it leads to, and whose final
// path (GetFinalPathNameByHandleW) it gives as that folder's. Wine 8 makes
// no junction (mklink /J fails) and no symbolic link of Windows'
// (CreateSymbolicLinkW does nothing). The link is removed by its own name at
// the end, never through it: what it leads to stays as it is. Paths are
// UTF-8 Windows paths; the link's folder must exist.
class FolderLink {
  public:
    FolderLink(const std::string& link, const std::string& target);
    ~FolderLink();
    FolderLink(const FolderLink&) = delete;
    FolderLink& operator=(const FolderLink&) = delete;

    // False when the link could not be made, or does not lead to the target.
    bool made() const { return made_; }

  private:
    std::string link_;
    std::string unixLink_;
    bool made_ = false;
};
