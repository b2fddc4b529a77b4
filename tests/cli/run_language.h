#pragma once

// The language that the runs of morvane-cli a test starts speak: the
// locale's variables of the test's own process, which they inherit. Every
// test program of tests/cli starts them in English (C.UTF-8), whatever the
// test was started in; a RunLanguage changes that for its lifetime.
#ifdef _WIN32
#include <windows.h>
#else
#include <cstdlib>
#endif

#include <string>

class RunLanguage {
  public:
    explicit RunLanguage(const char* lang) { set(lang); }
    RunLanguage(const RunLanguage&) = delete;
    RunLanguage& operator=(const RunLanguage&) = delete;
    ~RunLanguage() { set(ENGLISH); }

    static constexpr const char* ENGLISH = "C.UTF-8";
    static constexpr const char* CHINESE = "zh_CN.UTF-8";

    // LANG alone speaks; the variables that would come before it are gone.
    static void set(const char* lang) {
#ifdef _WIN32
        SetEnvironmentVariableA("LC_ALL", nullptr);
        SetEnvironmentVariableA("LC_MESSAGES", nullptr);
        SetEnvironmentVariableA("LANG", lang);
#else
        unsetenv("LC_ALL");
        unsetenv("LC_MESSAGES");
        setenv("LANG", lang, 1);
#endif
    }
};

// Set once as the program starts.
inline const bool RUNS_START_IN_ENGLISH = (RunLanguage::set(RunLanguage::ENGLISH), true);
