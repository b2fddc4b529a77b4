#pragma once

#include <string>
#include <vector>

#include "cli/run_language.h"

#ifdef _WIN32
#include "platform/unique_handle_win32.h"
#else
#include <sys/resource.h>
#include <sys/types.h>

#include <optional>
#include <utility>
#endif

// Which morvane-cli a run starts. The tests' build (tests/programs/) is the
// program that ships linked with the cheapest key derivation, which takes no
// time. The shipped one, at the standard cost, is for what only that cost
// shows: the header it writes, the memory it takes, and the second of the
// derivation, in which a test acts while the run has its files open.
enum class CliBuild { Tests, Shipped };

// What one run of the built morvane-cli did.
struct CliRun {
    int status = -1;          // the exit status; -1 when it did not exit by itself
    int signal = 0;           // POSIX: the signal that ended it, when one did
    bool coreDumped = false;  // POSIX: and the system wrote a core of it
    std::string out;
    std::string err;
};

#ifndef _WIN32
// How a run's process differs from the test's own, set before morvane-cli
// starts: what a user's shell could have set.
struct ProcessSetup {
    std::optional<mode_t> umask{};
    std::vector<std::pair<int, rlim_t>> limits{};  // a resource and its limit
    // When not empty, bash runs this with $0 the program and "$@" its
    // arguments, e.g. to hand it a process substitution.
    std::string shellScript{};
    // Without the capability that lets root lock memory past RLIMIT_MEMLOCK,
    // which a user's run does not have.
    bool withoutLockPrivilege = false;
    // When not empty, the folder it runs in, where a core would be written.
    std::string folder{};
};
#endif

// A run of the built morvane-cli with these arguments (UTF-8) and `input`
// on its standard input, without a terminal, that the test may watch and
// interrupt while it works. On Windows it shares the test's console, made
// for it if need be, which is where Ctrl+C comes from.
class CliProcess {
  public:
#ifdef _WIN32
    CliProcess(CliBuild build, const std::vector<std::string>& arguments, const std::string& input);
    CliProcess(const std::vector<std::string>& arguments, const std::string& input)
        : CliProcess(CliBuild::Tests, arguments, input) {}
#else
    CliProcess(CliBuild build, const std::vector<std::string>& arguments, const std::string& input,
               const ProcessSetup& setup = {});
    CliProcess(const std::vector<std::string>& arguments, const std::string& input,
               const ProcessSetup& setup = {})
        : CliProcess(CliBuild::Tests, arguments, input, setup) {}
#endif
    CliProcess(const CliProcess&) = delete;
    CliProcess& operator=(const CliProcess&) = delete;
    // Kills a run that is still going, and waits for it.
    ~CliProcess();

    bool started() const;
    unsigned long id() const;
    // True until it ends; what it printed stays to be read by finish().
    bool running();
    // POSIX: sends the signal. Windows: Ctrl+C on the shared console
    // (CTRL_C_EVENT), which reaches this test too, and which it ignores.
    void interrupt(int how);
    // Waits until its standard output has given at least `bytes` bytes, which
    // finish() gives too; false when it ends first.
    bool readOutput(std::size_t bytes);
#ifndef _WIN32
    // Closes the test's end of its standard output, as a reader that goes
    // does (`| head -c N`).
    void closeOutput();
#endif
    // Reads what it printed and waits for its end.
    CliRun finish();

  private:
    std::string outputRead_;  // by readOutput()
#ifdef _WIN32
    UniqueKernelHandle process_;
    UniqueKernelHandle out_;
    UniqueKernelHandle err_;
    unsigned long id_ = 0;
#else
    pid_t pid_ = -1;
    int out_ = -1;
    int err_ = -1;
#endif
};

// Runs the built morvane-cli without a terminal and waits for it to end.
// On Windows it has no console at all, as in a script.
CliRun runMorvaneCli(CliBuild build, const std::vector<std::string>& arguments,
                     const std::string& input = {});
inline CliRun runMorvaneCli(const std::vector<std::string>& arguments,
                            const std::string& input = {}) {
    return runMorvaneCli(CliBuild::Tests, arguments, input);
}

#ifdef _WIN32
// The same, of a copy of morvane-cli.exe at this Windows path.
CliRun runMorvaneCliCopy(const std::string& program, const std::vector<std::string>& arguments,
                         const std::string& input = {});
#endif
