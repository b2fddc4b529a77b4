#pragma once

// A program copied into a folder of its own, beside stand-ins named after
// system DLLs (tests/stand_in_dll.cpp), with Wine told to take a DLL of each
// of those names from the program's folder before its own: the order in
// which Windows looks for every DLL that is not a KnownDLL. A stand-in that
// is loaded leaves NAME.loaded beside itself. The override goes with this.
#include <windows.h>

#include <string>
#include <vector>

#include "built_path_win32.h"
#include "platform/wide_text_win32.h"
#include "temp_folder.h"

class PlantedDlls {
  public:
    // The program at this Windows path keeps its name in the folder; `dlls`
    // are file names ("crypt32.dll").
    PlantedDlls(const TempFolder& folder, const std::string& sourceProgram,
                const std::vector<std::wstring>& dlls)
        : folder_(folder) {
        const std::wstring source = backslashed(widen(sourceProgram));
        const std::wstring name = source.substr(source.find_last_of(L'\\') + 1);
        program_ = folder.file(narrow(name));
        overrides_ = L"Software\\Wine\\AppDefaults\\" + name;
        ready_ = CopyFileW(source.c_str(), widen(program_).c_str(), TRUE) != FALSE;
        const std::wstring standIn = builtWindowsPath(MORVANE_STAND_IN_DLL);
        for (const std::wstring& dll : dlls) {
            const std::wstring base = dll.substr(0, dll.rfind(L'.'));
            const std::wstring value = L"native,builtin";
            ready_ = ready_ &&
                     CopyFileW(standIn.c_str(), widen(folder.file(narrow(dll))).c_str(), TRUE) &&
                     RegSetKeyValueW(HKEY_CURRENT_USER, (overrides_ + L"\\DllOverrides").c_str(),
                                     base.c_str(), REG_SZ, value.c_str(),
                                     static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t))) ==
                         ERROR_SUCCESS;
        }
    }
    PlantedDlls(const PlantedDlls&) = delete;
    PlantedDlls& operator=(const PlantedDlls&) = delete;
    ~PlantedDlls() { RegDeleteTreeW(HKEY_CURRENT_USER, overrides_.c_str()); }

    // False when the copies or the overrides could not be made.
    bool ready() const { return ready_; }
    // The copy's Windows path.
    const std::string& program() const { return program_; }
    // The marks of the stand-ins that were loaded.
    std::vector<std::string> marks() const {
        std::vector<std::string> found;
        for (const std::string& name : folder_.names()) {
            if (name.ends_with(".loaded")) found.push_back(name);
        }
        return found;
    }

  private:
    const TempFolder& folder_;
    std::string program_;
    std::wstring overrides_;
    bool ready_ = false;
};
