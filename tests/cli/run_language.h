#pragma once

// The language that the runs of morvane-cli a test starts speak: the
// locale's variables of the test's own process, which they inherit. Every
// test program of tests/cli starts them in English (LANG=C.UTF-8 alone),
// whatever the test was started in; a RunLanguage changes that for its
// lifetime.
#ifdef _WIN32
#include <windows.h>
#else
#include <cstdlib>
#endif

class RunLanguage {
  public:
    static constexpr const char* ENGLISH = "C.UTF-8";
    static constexpr const char* CHINESE = "zh_CN.UTF-8";

    // LANG, and LC_MESSAGES and LC_ALL where given, which come before it.
    explicit RunLanguage(const char* lang, const char* messages = nullptr,
                         const char* all = nullptr) {
        set(lang, messages, all);
    }
    RunLanguage(const RunLanguage&) = delete;
    RunLanguage& operator=(const RunLanguage&) = delete;
    ~RunLanguage() { set(ENGLISH); }

    // A null value leaves the variable out.
    static void set(const char* lang, const char* messages = nullptr, const char* all = nullptr) {
        setVariable("LANG", lang);
        setVariable("LC_MESSAGES", messages);
        setVariable("LC_ALL", all);
    }

  private:
    static void setVariable(const char* name, const char* value) {
#ifdef _WIN32
        SetEnvironmentVariableA(name, value);
#else
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
#endif
    }
};

// Set once as the program starts.
inline const bool RUNS_START_IN_ENGLISH = (RunLanguage::set(RunLanguage::ENGLISH), true);
