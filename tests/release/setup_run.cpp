#include "release/setup_run.h"

#include <optional>

#include "platform/unique_handle_win32.h"
#include "platform/wide_text_win32.h"
#include "release/release_files.h"
#include "started_process_win32.h"
#include "wait_limit.h"

namespace {

bool jobIsEmpty(HANDLE job) {
    JOBOBJECT_BASIC_ACCOUNTING_INFORMATION accounting{};
    return QueryInformationJobObject(job, JobObjectBasicAccountingInformation, &accounting,
                                     sizeof(accounting), nullptr) &&
           accounting.ActiveProcesses == 0;
}

}  // namespace

SetupRun runSetup(const std::string& commandLine) {
    SetupRun run;
    UniqueKernelHandle job(CreateJobObjectW(nullptr, nullptr));
    std::wstring line = widen(commandLine);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION started{};
    if (!job || !startProcess(nullptr, line, FALSE, CREATE_SUSPENDED, startup, started)) {
        run.startError = GetLastError();
        return run;
    }
    UniqueKernelHandle process(started.hProcess);
    UniqueKernelHandle thread(started.hThread);
    // In the job before it runs, so that whatever it starts is in it too.
    AssignProcessToJobObject(job.get(), process.get());
    ResumeThread(thread.get());

    run.ended = WaitForSingleObject(process.get(), static_cast<DWORD>(waitLimit().count())) ==
                    WAIT_OBJECT_0 &&
                pollFor([&] { return jobIsEmpty(job.get()); });
    if (!run.ended) {
        TerminateJobObject(job.get(), 1);
        return run;
    }
    GetExitCodeProcess(process.get(), &run.exitCode);
    return run;
}

SetupRun installSilently(const std::string& installer, const std::string& arguments) {
    return runSetup("\"" + installer + "\" /S" + (arguments.empty() ? "" : " " + arguments));
}

SetupRun uninstallSilently() {
    const std::optional<std::string> command =
        registryText(HKEY_CURRENT_USER, UNINSTALL_KEY, L"QuietUninstallString");
    if (!command) return SetupRun{};
    return runSetup(*command);
}
