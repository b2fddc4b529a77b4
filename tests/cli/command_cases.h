#pragma once

// The cases of one command of the built morvane-cli, each run in a folder of
// its own made afresh: its exit status, both of its streams exactly, and the
// whole of what it leaves in the folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "cli/cli_run.h"
#include "cli/cli_texts.h"
#include "platform/path_separator.h"
#include "temp_folder.h"

// The password file that every case's folder holds, "key".
inline const std::vector<std::string> KEY = {"--password-file", "$F/key"};

// The command, its arguments, and then `more`: the password file unless told.
inline std::vector<std::string> commandWith(const std::string& command,
                                            std::vector<std::string> arguments,
                                            const std::vector<std::string>& more = KEY) {
    arguments.insert(arguments.begin(), command);
    arguments.insert(arguments.end(), more.begin(), more.end());
    return arguments;
}

struct CommandCase {
    const char* what;
    // "$F" stands for the case's folder, and "/" for the system's separator,
    // in the arguments and in both streams, and " $NOENT" for the system's
    // reason of a missing file, in brackets (missingFileReason).
    std::vector<std::string> arguments;
    std::string standardInput;
    std::vector<std::string> existing;  // names that hold "old" before the run
    int status;
    std::string out;
    std::string err;
    // What the run leaves, by name from the folder ("out/x" in its folder
    // out), and the name of the file whose bytes it holds or seals; "-" for
    // the standard input.
    std::vector<std::pair<std::string, std::string>> written;
    // When not empty, what the run writes to its standard output instead of
    // its messages: the bytes of this file.
    std::string outIsFile{};
};

// Names the case in a failure.
inline void PrintTo(const CommandCase& c, std::ostream* out) {
    *out << c.what;
}

// The case's text with "$F" for the folder, the system's separator and
// the reason of a missing file.
inline std::string inFolder(const TempFolder& folder, std::string text) {
    for (char& c : text) {
        if (c == '/') c = PATH_SEPARATOR;
    }
    const std::string root = folder.file("");
    const std::string rootless = root.substr(0, root.size() - 1);
    for (std::size_t at = 0; (at = text.find("$F", at)) != std::string::npos;) {
        text.replace(at, 2, rootless);
        at += rootless.size();
    }
    const std::string mark = " $NOENT";
    const std::string reason = missingFileReason();
    for (std::size_t at = 0; (at = text.find(mark, at)) != std::string::npos;) {
        text.replace(at, mark.size(), reason);
        at += reason.size();
    }
    return text;
}

// Everything in the folder and in its folder out, by name from the folder.
inline std::set<std::string> namesWithin(const TempFolder& folder) {
    std::set<std::string> names;
    const std::filesystem::path root = fsPath(folder.file(""));
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        const std::u8string name = entry.path().lexically_relative(root).generic_u8string();
        names.emplace(name.begin(), name.end());
    }
    return names;
}

// Lays out the files a case starts from in the folder, out/ among them.
using CaseFolder = std::function<void(const TempFolder&)>;

// The files that the cases start from: the password file key, a.txt, "b 二.bin"
// (several segments sealed) and an empty folder out.
inline void makeSources(const TempFolder& folder) {
    writeFile(folder.file("key"), PASSWORD + "\n");
    writeFile(folder.file("a.txt"), "alpha\n");
    writeFile(folder.file("b 二.bin"), someBytes(2'500'000));
    std::filesystem::create_directory(fsPath(folder.file("out")));
}
// Whether the output holds, or seals, the bytes of the source.
using HoldsSource = std::function<bool(const std::string& output, const std::string& sourceBytes)>;

inline void expectCases(const std::vector<CommandCase>& cases, const CaseFolder& prepare,
                        const HoldsSource& holds) {
    for (const CommandCase& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        prepare(folder);
        for (const std::string& name : c.existing) writeFile(folder.file(name), "old");
        std::set<std::string> expected = namesWithin(folder);

        std::vector<std::string> arguments;
        for (const std::string& argument : c.arguments) {
            arguments.push_back(inFolder(folder, argument));
        }
        const CliRun run = runMorvaneCli(arguments, c.standardInput);
        EXPECT_EQ(run.status, c.status);
        if (c.outIsFile.empty()) {
            EXPECT_EQ(run.out, inFolder(folder, c.out));
        } else {
            EXPECT_TRUE(run.out == readFile(folder.file(c.outIsFile)))
                << run.out.size() << " bytes on standard output";
        }
        EXPECT_EQ(run.err, inFolder(folder, c.err));

        for (const auto& [output, source] : c.written) {
            expected.insert(output);
            const std::string bytes =
                source == "-" ? c.standardInput : readFile(folder.file(source));
            EXPECT_TRUE(holds(folder.file(output), bytes)) << output << " from " << source;
        }
        EXPECT_EQ(namesWithin(folder), expected);
        for (const std::string& name : c.existing) {
            const bool replaced = std::any_of(c.written.begin(), c.written.end(),
                                              [&](const auto& w) { return w.first == name; });
            if (!replaced) {
                EXPECT_EQ(readFile(folder.file(name)), "old") << name;
            }
        }
    }
}
