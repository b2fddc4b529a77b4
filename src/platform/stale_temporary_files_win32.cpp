#include <aclapi.h>
#include <windows.h>

#include <vector>

#include "platform/folder_of.h"
#include "platform/long_path_win32.h"
#include "platform/stale_temporary_files.h"
#include "platform/temporary_name.h"
#include "platform/unique_handle_win32.h"
#include "platform/wide_text_win32.h"

namespace {

bool hasEnded(unsigned long id) {
    if (id == 0 || id > MAXDWORD) return false;
    const UniqueKernelHandle process(
        OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(id)));
    // Access denied: it runs, as another user.
    if (!process) return GetLastError() == ERROR_INVALID_PARAMETER;
    DWORD status = 0;
    return GetExitCodeProcess(process.get(), &status) && status != STILL_ACTIVE;
}

// The user this process runs as, in a buffer that holds the SID.
std::vector<unsigned char> processUser() {
    HANDLE opened = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &opened)) return {};
    const UniqueKernelHandle token(opened);
    DWORD size = 0;
    GetTokenInformation(token.get(), TokenUser, nullptr, 0, &size);
    std::vector<unsigned char> user(size);
    if (size == 0 || !GetTokenInformation(token.get(), TokenUser, user.data(), size, &size)) {
        return {};
    }
    return user;
}

bool ownedBy(const std::wstring& path, const std::vector<unsigned char>& user) {
    if (user.empty()) return false;
    PSID owner = nullptr;
    PSECURITY_DESCRIPTOR described = nullptr;
    if (GetNamedSecurityInfoW(path.c_str(), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner,
                              nullptr, nullptr, nullptr, &described) != ERROR_SUCCESS) {
        return false;
    }
    const UniqueLocalMemory<PSECURITY_DESCRIPTOR> descriptor(described);
    return owner != nullptr &&
           EqualSid(owner, reinterpret_cast<const TOKEN_USER*>(user.data())->User.Sid);
}

}  // namespace

void removeStaleTemporaryFiles(const std::string& place) {
    const std::wstring folder = widen(folderOf(place));
    WIN32_FIND_DATAW found{};
    const UniqueFindHandle search(
        FindFirstFileExW(fileApiPath(folder + widen(temporaryFilePattern())).c_str(),
                         FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0));
    if (!search) return;
    const std::vector<unsigned char> user = processUser();
    do {
        if (found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) {
            continue;
        }
        const std::optional<unsigned long> process = temporaryFileProcess(narrow(found.cFileName));
        if (!process || !hasEnded(*process)) continue;
        const std::wstring path = fileApiPath(folder + found.cFileName);
        if (ownedBy(path, user)) DeleteFileW(path.c_str());
    } while (FindNextFileW(search.get(), &found));
}
