#include "platform/system_libraries_win32.h"

#include <gtest/gtest.h>

#include <string>

#include "planted_dlls_win32.h"

namespace {

// The folder of this test program, where Windows first looks for a DLL it
// loads by name.
std::wstring ownFolder() {
    std::wstring path(MAX_PATH, L'\0');
    path.resize(GetModuleFileNameW(nullptr, path.data(), MAX_PATH));
    return path.substr(0, path.find_last_of(L'\\') + 1);
}

std::wstring moduleFile(HMODULE module) {
    std::wstring path(MAX_PATH, L'\0');
    path.resize(GetModuleFileNameW(module, path.data(), MAX_PATH));
    return path;
}

// A stand-in under a name no system DLL has, beside this program, for the
// test's life.
class StandInBesideTheProgram {
  public:
    explicit StandInBesideTheProgram(const std::wstring& name)
        : name_(name), path_(ownFolder() + name) {
        placed_ = CopyFileW(builtWindowsPath(MORVANE_STAND_IN_DLL).c_str(), path_.c_str(), FALSE);
    }
    ~StandInBesideTheProgram() {
        DeleteFileW(path_.c_str());
        DeleteFileW((path_ + L".loaded").c_str());
    }
    bool placed() const { return placed_; }
    const wchar_t* name() const { return name_.c_str(); }

  private:
    std::wstring name_;
    std::wstring path_;
    bool placed_ = false;
};

std::wstring systemFile(const wchar_t* name) {
    std::wstring system32(MAX_PATH, L'\0');
    system32.resize(GetSystemDirectoryW(system32.data(), MAX_PATH));
    return system32 + L"\\" + name;
}

bool isFile(HMODULE module, const std::wstring& path) {
    return module != nullptr && CompareStringOrdinal(moduleFile(module).c_str(), -1, path.c_str(),
                                                     -1, TRUE) == CSTR_EQUAL;
}

// The search stays so for the rest of this test program, which loads no DLL
// of its own folder. A system DLL loaded at the start is the one that a
// later load by its name gets, even a load that looks beside the program
// first, as some of the system's own code does: a DLL of that name lying
// there is not looked at.
TEST(SystemLibraries, OnceTheSearchIsKeptToSystem32NoDllBesideTheProgramIsFound) {
    const std::wstring pid = std::to_wstring(GetCurrentProcessId());
    const StandInBesideTheProgram found(L"morvane-found-" + pid + L".dll");
    const StandInBesideTheProgram passedOver(L"morvane-passed-over-" + pid + L".dll");
    const StandInBesideTheProgram loadedFirst(L"compstui.dll");
    ASSERT_TRUE(found.placed() && passedOver.placed() && loadedFirst.placed());
    ASSERT_EQ(GetModuleHandleW(loadedFirst.name()), nullptr);
    const HMODULE before = LoadLibraryW(found.name());
    EXPECT_NE(before, nullptr) << "the program's own folder is not searched to begin with";
    if (before != nullptr) FreeLibrary(before);

    const wchar_t* const loadedByName[] = {loadedFirst.name()};
    keepDllSearchInSystem32(loadedByName);
    const HMODULE after = LoadLibraryW(passedOver.name());
    EXPECT_EQ(after, nullptr) << narrow(moduleFile(after));
    if (after != nullptr) FreeLibrary(after);
    const HMODULE later =
        LoadLibraryExW(loadedFirst.name(), nullptr, LOAD_LIBRARY_SEARCH_APPLICATION_DIR);
    EXPECT_TRUE(isFile(later, systemFile(loadedFirst.name()))) << narrow(moduleFile(later));

    const HMODULE crypt32 = systemLibrary(CRYPT32_DLL);
    EXPECT_TRUE(isFile(crypt32, systemFile(CRYPT32_DLL))) << narrow(moduleFile(crypt32));
}

}  // namespace
