#pragma once

#include <shlobj.h>

#include <optional>
#include <string>
#include <vector>

// Where the installer puts things for the current user, and ways to look at
// them from inside Wine. Paths are UTF-8 Windows paths.

// The files of the release, in the zip and in the installed folder.
inline const std::vector<std::string> RELEASE_FILES = {
    "morvane.exe", "morvane-cli.exe", "使用说明.txt", "LICENSE.txt", "libsodium-LICENSE.txt",
};

inline constexpr wchar_t UNINSTALL_KEY[] =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Morvane";
inline constexpr wchar_t VERB_KEY[] = L"Software\\Classes\\*\\shell\\Morvane";
inline constexpr wchar_t VERB_COMMAND_KEY[] = L"Software\\Classes\\*\\shell\\Morvane\\command";

// The Windows path of a file the build made, from its Linux path: Wine shows
// the Linux root as drive Z:.
[[nodiscard]] std::string builtFile(const char* linuxPath);

// A folder of the current user's profile (FOLDERID_LocalAppData,
// FOLDERID_Programs, ...), as the shell reports it now.
[[nodiscard]] std::string knownFolder(REFKNOWNFOLDERID folder);
[[nodiscard]] std::string defaultInstallFolder();
[[nodiscard]] std::string startMenuShortcut();

// A string value, or nothing when the value or its key is missing.
[[nodiscard]] std::optional<std::string> registryText(HKEY root, const wchar_t* key,
                                                      const wchar_t* value = nullptr);
[[nodiscard]] bool registryKeyExists(HKEY root, const wchar_t* key);
// The installed-programs entries of this user whose DisplayName is the name.
[[nodiscard]] int uninstallEntriesNamed(const std::string& displayName);

// The program a shortcut starts, and the folder it starts it in.
struct ShortcutTarget {
    std::string path;
    std::string workingFolder;
};
[[nodiscard]] std::optional<ShortcutTarget> shortcutTarget(const std::string& link);

// A text of an executable's version block in Chinese (PRC), Unicode, as
// Explorer's Details tab shows it: "FileVersion", "CompanyName"...
[[nodiscard]] std::optional<std::string> versionText(const std::string& file, const wchar_t* name);
[[nodiscard]] std::optional<std::string> fileVersionText(const std::string& file);

[[nodiscard]] bool fileExists(const std::string& path);
[[nodiscard]] std::optional<std::string> fileBytes(const std::string& path);
