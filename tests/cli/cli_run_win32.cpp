#include <windows.h>

#include <thread>

#include "cli_run.h"
#include "platform/unique_handle_win32.h"
#include "platform/wide_text_win32.h"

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

}  // namespace

CliRun runMorvaneCli(const std::vector<std::string>& arguments, const std::string& input) {
    std::wstring program = widen(MORVANE_CLI);
    for (wchar_t& c : program) {
        if (c == L'/') c = L'\\';
    }
    std::wstring commandLine = quoted(program);
    for (const std::string& argument : arguments) commandLine += L" " + quoted(widen(argument));

    Pipe in(true), out(false), err(false);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in.reader.get();
    startup.hStdOutput = out.writer.get();
    startup.hStdError = err.writer.get();
    PROCESS_INFORMATION started{};
    CliRun run;
    // No console of its own, as in a script: there is no terminal to ask on.
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                        DETACHED_PROCESS, nullptr, nullptr, &startup, &started)) {
        return run;
    }
    const UniqueKernelHandle process(started.hProcess);
    const UniqueKernelHandle thread(started.hThread);
    in.reader.reset();
    out.writer.reset();
    err.writer.reset();

    DWORD written = 0;
    if (!input.empty()) {
        WriteFile(in.writer.get(), input.data(), static_cast<DWORD>(input.size()), &written,
                  nullptr);
    }
    in.writer.reset();
    std::thread errors([&] { run.err = readToEnd(err.reader.get()); });
    run.out = readToEnd(out.reader.get());
    errors.join();
    WaitForSingleObject(process.get(), INFINITE);
    DWORD status = 0;
    if (GetExitCodeProcess(process.get(), &status)) run.status = static_cast<int>(status);
    return run;
}
