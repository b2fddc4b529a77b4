#pragma once

// What the Windows tests look at and do to real files, with nothing of the
// program's own file layer: a file's attributes and security as Windows
// reports them, a security that only the owner passes, a target set up as
// its user left it, a path of a given length, and another program's handle
// on a file.
#include <windows.h>
// Needs windows.h before it.
#include <sddl.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "platform/folder_of.h"
#include "platform/gcc_false_positive.h"
#include "platform/unique_handle_win32.h"
#include "platform/wide_text_win32.h"
#include "temp_folder.h"

// As the file itself has them: asked by name, Wine adds the hidden
// attribute to every name that starts with a dot, as Linux hides those.
inline DWORD attributesOf(const std::string& path) {
    const UniqueFileHandle file(CreateFileW(widen(path).c_str(), FILE_READ_ATTRIBUTES,
                                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                            nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS,
                                            nullptr));
    BY_HANDLE_FILE_INFORMATION information{};
    if (!file || !GetFileInformationByHandle(file.get(), &information)) {
        return INVALID_FILE_ATTRIBUTES;
    }
    return information.dwFileAttributes;
}

// Owner, group and access list, in the security descriptor language, so that
// a difference reads as one.
inline std::string securityOf(const std::string& path) {
    constexpr SECURITY_INFORMATION SECURITY_PARTS =
        OWNER_SECURITY_INFORMATION | GROUP_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION;
    DWORD needed = 0;
    GetFileSecurityW(widen(path).c_str(), SECURITY_PARTS, nullptr, 0, &needed);
    std::string descriptor(needed, '\0');
    if (needed == 0 || !GetFileSecurityW(widen(path).c_str(), SECURITY_PARTS, descriptor.data(),
                                         needed, &needed)) {
        return "no security: error " + std::to_string(GetLastError());
    }
    wchar_t* text = nullptr;
    if (!ConvertSecurityDescriptorToStringSecurityDescriptorW(descriptor.data(), SDDL_REVISION_1,
                                                              SECURITY_PARTS, &text, nullptr)) {
        return "unreadable security";
    }
    const UniqueLocalMemory<wchar_t*> owned(text);
    return narrow(text);
}

// The text form of the user's own security identifier.
inline std::wstring userSid() {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return {};
    const UniqueKernelHandle owned(token);
    DWORD size = 0;
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::string user(size, '\0');
    if (!GetTokenInformation(token, TokenUser, user.data(), size, &size)) return {};
    wchar_t* text = nullptr;
    if (!ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(user.data())->User.Sid, &text)) {
        return {};
    }
    const UniqueLocalMemory<wchar_t*> ownedText(text);
    return text;
}

// A protected access list that lets only the user in, as a user who
// restricts a file of theirs sets it.
inline bool restrictToUser(const std::string& path) {
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(
            (L"D:P(A;;FA;;;" + userSid() + L")").c_str(), SDDL_REVISION_1, &descriptor, nullptr)) {
        return false;
    }
    const UniqueLocalMemory<PSECURITY_DESCRIPTOR> owned(descriptor);
    return SetFileSecurityW(widen(path).c_str(), DACL_SECURITY_INFORMATION, descriptor) != 0;
}

// What a user may have set on a file of theirs: attributes, and an access
// list that lets only them in.
struct TargetSetup {
    const char* what;
    DWORD attributes;
    bool userOnly;
};

// A file its user protected every way there is: read-only, hidden, and
// theirs alone.
inline constexpr TargetSetup RESTRICTED_TARGET = {
    "read-only, hidden, only its user", FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN, true};

// Writes the file and sets it up so; written files have the archive
// attribute as well.
[[nodiscard]] inline bool makeTarget(const std::string& path, const std::string& content,
                                     const TargetSetup& setup) {
    writeFile(path, content);
    return (!setup.userOnly || restrictToUser(path)) &&
           SetFileAttributesW(widen(path).c_str(), setup.attributes | FILE_ATTRIBUTE_ARCHIVE);
}

// What of a file its replacement keeps, besides its name: its attributes
// and its security.
struct FileLook {
    DWORD attributes;
    std::string security;
    bool operator==(const FileLook&) const = default;
};
inline FileLook lookOf(const std::string& path) {
    return {attributesOf(path), securityOf(path)};
}
inline void PrintTo(const FileLook& look, std::ostream* out) {
    *out << "attributes 0x" << std::hex << look.attributes << ", security " << look.security;
}

// Names of everything in the folder, as folderOf gives it, sorted. The C++
// library's folder listing takes no path of MAX_PATH or more.
inline std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> names;
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileW((widen(folder) + L"*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        const std::wstring name = found.cFileName;
        if (name != L"." && name != L"..") names.push_back(narrow(name));
    } while (FindNextFileW(search, &found));
    FindClose(search);
    std::sort(names.begin(), names.end());
    return names;
}

// A file in a folder of nested folders, named so that its full path is
// exactly `length` characters long (UTF-16, as Windows counts).
inline std::string fileWithPathLength(const TempFolder& folder, std::size_t length,
                                      const std::string& name) {
    std::string path = folder.file("");
    while (!path.empty() && (path.back() == '\\' || path.back() == '/')) path.pop_back();
    const std::size_t nameLength = widen(name).size();
    for (char letter = 'a'; widen(path).size() + 1 + 60 + 1 + nameLength < length; ++letter) {
        path += "\\" + std::string(50, letter);
    }
    const std::size_t rest = length - widen(path).size() - 1 - nameLength - 1;
    // A literal before a string: GCC 12's false overlap.
    GCC_FALSE_POSITIVE_BEGIN("-Wrestrict")
    path += "\\" + std::string(rest, 'z');
    GCC_FALSE_POSITIVE_END
    std::filesystem::create_directories(fsPath(path));
    return path + "\\" + name;
}

// Another program's handle on a file that shares reading and writing but
// not deletion, as a scanner, an indexer or an editor takes it: Windows then
// refuses to rename over the file or to remove it. Let go after `hold`, or
// when this goes.
class HeldFile {
  public:
    static constexpr std::chrono::milliseconds UNTIL_GONE{INFINITE};

    HeldFile(const std::string& path, std::chrono::milliseconds hold, DWORD access = GENERIC_READ,
             DWORD sharing = FILE_SHARE_READ | FILE_SHARE_WRITE)
        : handle_(CreateFileW(widen(path).c_str(), access, sharing, nullptr, OPEN_EXISTING, 0,
                              nullptr)),
          release_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
        if (!handle_ || !release_) return;
        letGo_ = std::thread([this, hold] {
            WaitForSingleObject(release_.get(), static_cast<DWORD>(hold.count()));
            handle_.reset();
        });
    }
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;
    ~HeldFile() {
        if (letGo_.joinable()) {
            SetEvent(release_.get());
            letGo_.join();
        }
    }

    // False when the file could not be opened.
    [[nodiscard]] bool opened() const { return letGo_.joinable(); }

  private:
    UniqueFileHandle handle_;
    UniqueKernelHandle release_;
    std::thread letGo_;
};

// A hold by another program that a commit or a rename waits out, and one
// that it does not: the second lasts until the call has failed.
inline constexpr std::chrono::milliseconds BRIEF_HOLD{300};
struct HoldCase {
    const char* what;
    std::chrono::milliseconds hold;
    bool outlasted;
};
inline const HoldCase HOLDS[] = {
    {"held for 300 ms", BRIEF_HOLD, true},
    {"held until it has failed", HeldFile::UNTIL_GONE, false},
};
