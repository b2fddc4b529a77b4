#pragma once

#include <windows.h>

#include <optional>
#include <vector>

// The user this process runs as: TOKEN_USER in a buffer of its own, empty
// when the token cannot be read.
class ProcessUser {
  public:
    ProcessUser();
    // Null when the token could not be read.
    PSID sid() const;

  private:
    std::vector<unsigned char> user_;
};

// True when the file's owner is the user this process runs as.
bool ownedByProcessUser(HANDLE file, const ProcessUser& user);

// A security descriptor that makes the process's user a new file's owner,
// gives that user all access and no one else any, and takes nothing from
// the folder (its access list is protected from inheritance): for a file
// that holds what only its user may read until it is put in place.
class OwnerOnlySecurity {
  public:
    [[nodiscard]] static std::optional<OwnerOnlySecurity> make();
    // The descriptor points into the buffers, which a move takes along.
    OwnerOnlySecurity(OwnerOnlySecurity&&) = default;
    OwnerOnlySecurity(const OwnerOnlySecurity&) = delete;
    OwnerOnlySecurity& operator=(const OwnerOnlySecurity&) = delete;
    // For SECURITY_ATTRIBUTES; valid while this lives.
    PSECURITY_DESCRIPTOR descriptor() { return &descriptor_; }

  private:
    OwnerOnlySecurity() = default;
    ProcessUser user_;
    std::vector<unsigned char> accessList_;
    SECURITY_DESCRIPTOR descriptor_{};
};
