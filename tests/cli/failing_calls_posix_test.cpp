// Every call that a small encrypt, decrypt, decrypt --force, verify and
// decrypt -o - make on their files, failed in turn, one run each, through
// the LD_PRELOAD library failing_calls_posix.cpp: each run ends in success
// with a right output, or in a message and a status that is not 0, with its
// input, its container and a replaced file untouched and no temporary file
// left. A short write, to a file or to standard output, is one the program
// must finish. And a whole run flushes its file before the rename and the
// folder after it.
#include <gtest/gtest.h>

#include <fstream>
#include <future>
#include <map>
#include <set>

#include "cli/cli_run.h"
#include "cli/command_cases.h"
#include "operations/operation_runs.h"

namespace {

// What the calls are counted and failed as, in the library's words.
const char* const KINDS[] = {"open",   "read",      "pread", "write", "pwrite", "fsync",
                             "rename", "renameat2", "link",  "close", "unlink"};

struct Command {
    const char* what;
    std::vector<std::string> arguments;  // "$F" the run's folder
    std::string target;                  // the output's name, "-", or none
    bool replaces = false;               // the target holds "old" before the run
};

const Command COMMANDS[] = {
    {"encrypt", {"encrypt", "$F/plain.bin", "-o", "$F/out.enc"}, "out.enc"},
    {"decrypt", {"decrypt", "$F/c.enc", "-o", "$F/out.bin"}, "out.bin"},
    {"decrypt --force", {"decrypt", "$F/c.enc", "-o", "$F/old.bin", "--force"}, "old.bin", true},
    {"verify", {"verify", "$F/c.enc"}, ""},
    {"decrypt -o -", {"decrypt", "$F/c.enc", "-o", "-"}, "-"},
};

// One run and how its calls are failed.
struct Failing {
    std::string kind = {};  // none: count only
    long at = 0;
    std::string how = {};  // "short", "appear" or nothing
    bool fallback = false;
};

std::string describe(const Command& command, const Failing& failing) {
    std::string text =
        std::string(command.what) + ", " +
        (failing.kind.empty() ? "counting" : failing.kind + " #" + std::to_string(failing.at));
    if (!failing.how.empty()) text += " " + failing.how;
    if (failing.fallback) text += ", renameat2 missing";
    return text;
}

// What the library says at the run's end: "KIND COUNT", "injected 0|1",
// "after-named 0|1", "steps" and then one letter a step.
using Report = std::map<std::string, std::string>;

Report readReport(const std::string& path) {
    Report report;
    std::ifstream in(path);
    std::string name;
    std::string value;
    while (in >> name) {
        std::getline(in, value);
        report[name] = value.empty() ? "" : value.substr(1);
    }
    return report;
}

// The sources every run starts from, made once: the password file, 1.5 MiB
// of data (two segments) and its container at the cheapest cost.
class Sources {
  public:
    Sources() {
        writeFile(folder_.file("key"), PASSWORD + "\n");
        writeFile(folder_.file("plain.bin"), plain);
        container_ok_ = encryptFile(folder_.file("plain.bin"), folder_.file("c.enc"), PASSWORD)
                            .boxes()
                            .back() == successBox("加密", folder_.file("c.enc"));
        container = readFile(folder_.file("c.enc"));
    }
    bool ready() const { return container_ok_; }
    void layOut(const TempFolder& folder) const {
        writeFile(folder.file("key"), PASSWORD + "\n");
        writeFile(folder.file("plain.bin"), plain);
        writeFile(folder.file("c.enc"), container);
    }

    const std::string plain = someBytes(std::size_t{3} << 19);
    std::string container;

  private:
    TempFolder folder_;
    bool container_ok_ = false;
};

struct Outcome {
    std::string problem = {};  // empty when the run ended soundly
    Report report = {};
};

// Runs the command with its calls failed as told, and says what, if
// anything, it did wrong.
Outcome runFailing(const Sources& sources, const Command& command, const Failing& failing) {
    TempFolder folder;
    sources.layOut(folder);
    if (command.replaces) writeFile(folder.file(command.target), "old");
    std::vector<std::string> arguments;
    for (const std::string& argument : command.arguments) {
        arguments.push_back(inFolder(folder, argument));
    }
    arguments.insert(arguments.end(), {"--password-file", folder.file("key")});
    TempFolder reports;
    const std::string report = reports.file("report");
    const std::string script =
        "MORVANE_FAIL_FOLDER='" + folder.file("") + "' MORVANE_FAIL_KIND='" + failing.kind +
        "' MORVANE_FAIL_AT=" + std::to_string(failing.at) + " MORVANE_FAIL_HOW='" + failing.how +
        "' MORVANE_FAIL_FALLBACK=" + (failing.fallback ? "1" : "0") + " MORVANE_FAIL_REPORT='" +
        report + "' LD_PRELOAD='" MORVANE_FAILING_CALLS "' exec \"$0\" \"$@\"";
    const CliRun run = CliProcess(arguments, "", {.shellScript = script}).finish();
    Outcome outcome{.report = readReport(report)};
    std::string& problem = outcome.problem;
    const auto wrong = [&](const std::string& what) {
        problem += what + "; status " + std::to_string(run.status) + ", signal " +
                   std::to_string(run.signal) + ", err “" + run.err + "”\n";
    };
    if (outcome.report.empty()) wrong("no report: the library was not loaded");

    // Nothing but these is ever left, and never the temporary file.
    const std::set<std::string> allowed = {"key", "plain.bin", "c.enc", command.target};
    for (const std::string& name : folder.names()) {
        if (!allowed.contains(name)) wrong("left " + name);
    }
    if (readFile(folder.file("plain.bin")) != sources.plain) wrong("the input changed");
    if (readFile(folder.file("c.enc")) != sources.container) wrong("the container changed");
    if (readFile(folder.file("key")) != PASSWORD + "\n") wrong("the password file changed");

    const bool written = !command.target.empty() && command.target != "-";
    const std::string target = written ? folder.file(command.target) : "";
    const bool targetThere = written && std::filesystem::exists(fsPath(target));
    const auto holdsTheOutput = [&] {
        if (command.target == "out.enc") {
            const std::string opened = folder.file("opened.bin");
            const bool sound =
                decryptFile(target, opened, PASSWORD).boxes().back() == successBox("解密", opened);
            return sound && readFile(opened) == sources.plain;
        }
        return readFile(target) == sources.plain;
    };
    const bool asBefore = command.replaces ? readFile(target) == "old" : !targetThere;

    if (run.signal != 0) {
        wrong("ended by a signal");
    } else if (failing.how == "appear") {
        if (run.status == 0 || readFile(target) != "appeared\n") {
            wrong("a file that appeared at the target was not kept");
        }
    } else if (run.status == 0) {
        if (command.target == "-" && run.out != sources.plain) {
            wrong("standard output got " + std::to_string(run.out.size()) + " bytes of " +
                  std::to_string(sources.plain.size()));
        }
        if (written && !(targetThere && holdsTheOutput())) wrong("success without the output");
    } else {
        if (run.err.empty()) wrong("a failure with no message");
        // Once the file has its name, only the flush of the folder may yet
        // fail, with the whole output in place: a failure of anything else
        // after a link (the unlink of the temporary name that follows it
        // where renameat2 is missing) takes the new name back.
        const bool maybeInPlace = outcome.report["after-named"] == "1" && failing.kind == "fsync";
        if (written && !asBefore && !(maybeInPlace && targetThere && holdsTheOutput())) {
            wrong("a failure that changed the target");
        }
        if (command.target == "-" && sources.plain.compare(0, run.out.size(), run.out) != 0) {
            wrong("standard output got what is not the data's start");
        }
    }
    return outcome;
}

// The counts of each kind that a run made.
std::map<std::string, long> countsOf(const Report& report) {
    std::map<std::string, long> counts;
    for (const char* kind : KINDS) {
        const auto found = report.find(kind);
        counts[kind] = found == report.end() ? 0 : std::stol(found->second);
    }
    return counts;
}

TEST(FailingCalls, EachCallOfASmallRunFailedInTurnEndsSoundly) {
    const Sources sources;
    ASSERT_TRUE(sources.ready());
    std::vector<std::pair<std::string, std::future<Outcome>>> runs;
    const auto start = [&](const Command& command, const Failing& failing) {
        runs.emplace_back(describe(command, failing),
                          std::async(std::launch::async, runFailing, std::cref(sources),
                                     std::cref(command), failing));
    };
    // A few at a time: an encryption's key derivation takes 256 MiB.
    const auto finishAll = [&] {
        for (auto& [what, future] : runs) {
            const Outcome outcome = future.get();
            EXPECT_EQ(outcome.problem, "") << what;
        }
        runs.clear();
    };

    for (const Command& command : COMMANDS) {
        const bool writes = !command.target.empty() && command.target != "-";
        for (const bool fallback : {false, true}) {
            if (fallback && (!writes || command.replaces)) continue;  // no renameat2 there
            const Failing counting{.fallback = fallback};
            const Outcome counted = runFailing(sources, command, counting);
            ASSERT_EQ(counted.problem, "") << describe(command, counting);
            if (writes) {
                // The file on disk before its name, its name before success.
                const std::string steps = counted.report.at("steps");
                const std::size_t named = steps.find('n');
                EXPECT_NE(named, std::string::npos) << describe(command, counting);
                EXPECT_NE(steps.rfind('f', named), std::string::npos)
                    << describe(command, counting) << ": no flush of the file before its rename, "
                    << steps;
                EXPECT_NE(steps.find('d', named), std::string::npos)
                    << describe(command, counting) << ": no flush of the folder after the rename, "
                    << steps;
            }
            for (const auto& [kind, count] : countsOf(counted.report)) {
                for (long at = 1; at <= count; ++at) {
                    for (const std::string how : {"", "short", "appear"}) {
                        const bool shortens = kind == "write" || kind == "pwrite";
                        const bool names = kind == "renameat2" || kind == "link";
                        if ((how == "short" && !shortens) || (how == "appear" && !names)) {
                            continue;
                        }
                        start(command, {kind, at, how, fallback});
                        if (runs.size() == 4) finishAll();
                    }
                }
            }
            finishAll();
        }
    }
}

}  // namespace
