#pragma once

#include <string>
#include <system_error>

// Whether a file can be made in a folder, asked before any work begins, so
// that a run that could not write its output is refused before its
// password is typed and its key derived. Where the answer is no, `reason`
// is the failed call's. The empty text is the current folder.
enum class FolderAccess { Writable, Missing, NotAFolder, NotWritable };

FolderAccess folderAccess(const std::string& folder, std::error_code& reason);
