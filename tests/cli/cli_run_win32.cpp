#include <windows.h>

#include <thread>

#include "built_path_win32.h"
#include "cli/cli_run.h"
#include "platform/unique_handle_win32.h"
#include "platform/wide_text_win32.h"
#include "started_process_win32.h"

namespace {

// One argument as CommandLineToArgvW will split it back out.
std::wstring quoted(const std::wstring& argument) {
    if (!argument.empty() && argument.find_first_of(L" \t\"") == std::wstring::npos) {
        return argument;
    }
    std::wstring result = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        result.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        backslashes = 0;
        result.push_back(c);
    }
    result.append(2 * backslashes, L'\\');
    return result + L"\"";
}

struct Pipe {
    // The child's end is inherited, ours is not.
    explicit Pipe(bool childReads) {
        SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
        HANDLE read = nullptr, write = nullptr;
        if (!CreatePipe(&read, &write, &inherited, 0)) return;
        reader.reset(read);
        writer.reset(write);
        SetHandleInformation(childReads ? write : read, HANDLE_FLAG_INHERIT, 0);
    }
    UniqueKernelHandle reader;
    UniqueKernelHandle writer;
};

std::string readToEnd(HANDLE pipe) {
    std::string text;
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(pipe, buffer, sizeof buffer, &got, nullptr) && got > 0)
        text.append(buffer, got);
    return text;
}

// Lets the test live through the Ctrl+C it sends its run.
BOOL WINAPI ignoreInterruption(DWORD) {
    return TRUE;
}

// A console of the test's own, which its runs share, as the runs of a
// command prompt share its window. The test's own output stays where it went.
void shareAConsole() {
    static const bool made = [] {
        const HANDLE handles[] = {GetStdHandle(STD_INPUT_HANDLE), GetStdHandle(STD_OUTPUT_HANDLE),
                                  GetStdHandle(STD_ERROR_HANDLE)};
        // Wine gives a program started without a console a stand-in that
        // carries no console events.
        FreeConsole();
        AllocConsole();
        SetStdHandle(STD_INPUT_HANDLE, handles[0]);
        SetStdHandle(STD_OUTPUT_HANDLE, handles[1]);
        SetStdHandle(STD_ERROR_HANDLE, handles[2]);
        SetConsoleCtrlHandler(ignoreInterruption, TRUE);
        return true;
    }();
    (void)made;
}

struct Started {
    UniqueKernelHandle process;
    UniqueKernelHandle out;
    UniqueKernelHandle err;
    unsigned long id = 0;
};

std::wstring builtProgram(CliBuild build) {
    return backslashed(widen(build == CliBuild::Shipped ? MORVANE_SHIPPED_CLI : MORVANE_CLI));
}

Started start(const std::vector<std::string>& arguments, const std::string& input,
              DWORD creationFlags, const std::wstring& program) {
    std::wstring commandLine = quoted(program);
    for (const std::string& argument : arguments) commandLine += L" " + quoted(widen(argument));

    Pipe in(true), out(false), err(false);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in.reader.get();
    startup.hStdOutput = out.writer.get();
    startup.hStdError = err.writer.get();
    PROCESS_INFORMATION created{};
    Started started;
    if (!startProcess(program.c_str(), commandLine, TRUE, creationFlags, startup, created)) {
        return started;
    }
    started.process.reset(created.hProcess);
    CloseHandle(created.hThread);
    started.id = created.dwProcessId;
    in.reader.reset();
    out.writer.reset();
    err.writer.reset();

    DWORD written = 0;
    if (!input.empty()) {
        WriteFile(in.writer.get(), input.data(), static_cast<DWORD>(input.size()), &written,
                  nullptr);
    }
    started.out = std::move(out.reader);
    started.err = std::move(err.reader);
    return started;
}

CliRun finishRun(Started& started) {
    CliRun run;
    if (!started.process) return run;
    std::thread errors([&] { run.err = readToEnd(started.err.get()); });
    run.out = readToEnd(started.out.get());
    errors.join();
    WaitForSingleObject(started.process.get(), INFINITE);
    DWORD status = 0;
    if (GetExitCodeProcess(started.process.get(), &status)) run.status = static_cast<int>(status);
    started.process.reset();
    return run;
}

}  // namespace

CliProcess::CliProcess(CliBuild build, const std::vector<std::string>& arguments,
                       const std::string& input) {
    shareAConsole();
    Started started = start(arguments, input, 0, builtProgram(build));
    process_ = std::move(started.process);
    out_ = std::move(started.out);
    err_ = std::move(started.err);
    id_ = started.id;
}

CliProcess::~CliProcess() {
    if (!process_) return;
    TerminateProcess(process_.get(), 9);
    WaitForSingleObject(process_.get(), INFINITE);
}

bool CliProcess::started() const {
    return static_cast<bool>(process_);
}

unsigned long CliProcess::id() const {
    return id_;
}

bool CliProcess::running() {
    return process_ && WaitForSingleObject(process_.get(), 0) == WAIT_TIMEOUT;
}

void CliProcess::interrupt(int how) {
    GenerateConsoleCtrlEvent(static_cast<DWORD>(how), 0);
}

bool CliProcess::readOutput(std::size_t bytes) {
    while (outputRead_.size() < bytes) {
        char buffer[4096];
        DWORD got = 0;
        if (!ReadFile(out_.get(), buffer, sizeof buffer, &got, nullptr) || got == 0) return false;
        outputRead_.append(buffer, got);
    }
    return true;
}

CliRun CliProcess::finish() {
    Started started{std::move(process_), std::move(out_), std::move(err_), id_};
    CliRun run = finishRun(started);
    run.out = std::move(outputRead_) + run.out;
    return run;
}

CliRun runMorvaneCli(CliBuild build, const std::vector<std::string>& arguments,
                     const std::string& input) {
    // No console of its own, as in a script: there is no terminal to ask on.
    Started started = start(arguments, input, DETACHED_PROCESS, builtProgram(build));
    return finishRun(started);
}

CliRun runMorvaneCliCopy(const std::string& program, const std::vector<std::string>& arguments,
                         const std::string& input) {
    Started started = start(arguments, input, DETACHED_PROCESS, widen(program));
    return finishRun(started);
}
