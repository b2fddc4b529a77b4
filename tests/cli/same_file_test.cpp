// A run whose files would meet is refused before the password is asked for,
// and changes nothing: an output that is one of its inputs, however it is
// spelled or linked, with --force or not, and two outputs that are one
// file. Files are compared by what they are, never by how their names are
// spelled.
#include <gtest/gtest.h>

#include <functional>

#include "cli/cli_run.h"
#include "cli/command_cases.h"
#include "cli/container_set.h"
#include "cli/folder_state.h"

namespace {

struct Collision {
    const char* what;
    std::vector<std::string> arguments;  // "$F" the folder, as in command_cases.h
    std::string err;
};

// Each is refused with its line alone, and the status of a run refused
// before any work. No password option is given and there is no terminal: a
// run that went on to ask would say so instead.
void expectRefused(const std::vector<Collision>& collisions,
                   const std::function<void(const TempFolder&)>& prepare) {
    for (const Collision& c : collisions) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        prepare(folder);
        const FolderState before = treeState(folder);
        std::vector<std::string> arguments;
        for (const std::string& argument : c.arguments) {
            arguments.push_back(inFolder(folder, argument));
        }
        const CliRun run = runMorvaneCli(arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, inFolder(folder, c.err));
        EXPECT_EQ(treeState(folder), before);
    }
}

// a.txt, its container a.enc, the precious 已加密_b beside b, a file that
// already has the prefix, a folder sub, and, where links are made, a hard
// link to a.txt, links to it and to the folder, and two hard-linked outputs.
void makeFiles(const TempFolder& folder) {
    writeFile(folder.file("a.txt"), "alpha\n");
    // A container, as decrypt looks at its header before the password.
    (void)encryptFile(folder.file("a.txt"), folder.file("a.enc"), PASSWORD);
    writeFile(folder.file("b"), "bravo\n");
    writeFile(folder.file("已加密_b"), "precious\n");
    writeFile(folder.file("已加密_plan.txt"), "a plan\n");
    std::filesystem::create_directory(fsPath(folder.file("sub")));
    writeFile(folder.file("sub/a.txt"), "another alpha\n");
#ifndef _WIN32
    std::filesystem::create_hard_link(fsPath(folder.file("a.txt")), fsPath(folder.file("hard")));
    std::filesystem::create_symlink("a.txt", fsPath(folder.file("to a")));
    std::filesystem::create_directory_symlink(".", fsPath(folder.file("here")));
    writeFile(folder.file("已加密_a.txt"), "an output\n");
    std::filesystem::create_hard_link(fsPath(folder.file("已加密_a.txt")),
                                      fsPath(folder.file("sub/已加密_a.txt")));
#endif
}

std::string isAnInput(const std::string& output, const std::string& input) {
    return "morvane-cli: “" + output + "” is “" + input +
           "”, an input of this run; no output replaces an input\n";
}

TEST(SameFile, AnOutputThatIsAnInputOrTwoOutputsThatAreOneAreRefused) {
    std::vector<Collision> collisions = {
        {"-o the input itself",
         {"encrypt", "$F/a.txt", "-o", "$F/a.txt", "--force"},
         isAnInput("$F/a.txt", "$F/a.txt")},
        {"-o the input, spelled with ./, without --force",
         {"encrypt", "$F/a.txt", "-o", "$F/./a.txt"},
         isAnInput("$F/./a.txt", "$F/a.txt")},
        {"-o the input, spelled through sub/../",
         {"encrypt", "$F/a.txt", "-o", "$F/sub/../a.txt", "--force"},
         isAnInput("$F/sub/../a.txt", "$F/a.txt")},
        {"a file that has the prefix already, whose output is its own name",
         {"encrypt", "$F/已加密_plan.txt", "--force"},
         isAnInput("$F/已加密_plan.txt", "$F/已加密_plan.txt")},
        {"the second input is the first one's output",
         {"encrypt", "$F/b", "$F/./已加密_b", "--force"},
         isAnInput("$F/已加密_b", "$F/./已加密_b")},
        {"decrypting a container over itself",
         {"decrypt", "$F/a.enc", "-o", "$F/./a.enc", "--force"},
         isAnInput("$F/./a.enc", "$F/a.enc")},
#ifdef _WIN32
        {"-o the input, spelled in other case",
         {"encrypt", "$F/a.txt", "-o", "$F/A.TXT", "--force"},
         isAnInput("$F/A.TXT", "$F/a.txt")},
        {"two outputs whose names differ only in case",
         {"encrypt", "$F/a.txt", "$F/sub/A.txt", "-o", "$F/sub"},
         "morvane-cli: “$F/a.txt” and “$F/sub/A.txt” would both be written to one file, "
         "“$F/sub/已加密_a.txt” and “$F/sub/已加密_A.txt”\n"},
#else
        {"-o a hard link to the input",
         {"encrypt", "$F/a.txt", "-o", "$F/hard", "--force"},
         isAnInput("$F/hard", "$F/a.txt")},
        {"the input named through a symbolic link, -o the file",
         {"encrypt", "$F/to a", "-o", "$F/a.txt", "--force"},
         isAnInput("$F/a.txt", "$F/to a")},
        {"-o the input through a link to its folder",
         {"encrypt", "$F/a.txt", "-o", "$F/here/a.txt", "--force"},
         isAnInput("$F/here/a.txt", "$F/a.txt")},
        {"two outputs, one through a link to the other's folder",
         {"encrypt", "$F/sub/a.txt", "$F/here/sub/a.txt", "--force"},
         "morvane-cli: “$F/sub/a.txt” and “$F/here/sub/a.txt” would both be written to one "
         "file, “$F/sub/已加密_a.txt” and “$F/here/sub/已加密_a.txt”\n"},
        {"two outputs that are hard links of one file",
         {"encrypt", "$F/a.txt", "$F/sub/a.txt", "--force"},
         "morvane-cli: “$F/a.txt” and “$F/sub/a.txt” would both be written to one file, "
         "“$F/已加密_a.txt” and “$F/sub/已加密_a.txt”\n"},
#endif
        {"two outputs spelled alike",
         {"encrypt", "$F/a.txt", "$F/sub/a.txt", "-o", "$F/sub"},
         "morvane-cli: “$F/a.txt” and “$F/sub/a.txt” would both be written to "
         "“$F/sub/已加密_a.txt”\n"},
    };
    expectRefused(collisions, makeFiles);
}

// What only looks alike is not one file: outputs of one name in two
// folders, and where links are made, a link at an output (replaced itself,
// not the file it leads to) that leads to an input, or two that lead to one
// file. Each run goes on, and what the links led to stays as it was.
TEST(SameFile, OutputsThatOnlyLookAlikeAreNotRefused) {
    const struct {
        const char* what;
        std::vector<std::string> arguments;  // "$F" the folder, as in command_cases.h
        std::vector<std::string> outputs;    // by name from the folder, files once it ran
    } runs[] = {
        {"one name in two folders",
         {"encrypt", "$F/a.txt", "$F/sub/a.txt"},
         {"已加密_a.txt", "sub/已加密_a.txt"}},
#ifndef _WIN32
        {"-o a link to the input, with --force",
         {"encrypt", "$F/a.txt", "-o", "$F/to a", "--force"},
         {"to a"}},
        {"two outputs that are links to one file, with --force",
         {"encrypt", "$F/b", "$F/sub/b", "--force"},
         {"已加密_b", "sub/已加密_b"}},
#endif
    };
    for (const auto& r : runs) {
        SCOPED_TRACE(r.what);
        TempFolder folder;
        writeFile(folder.file("a.txt"), "alpha\n");
        writeFile(folder.file("b"), "bravo\n");
        writeFile(folder.file("key"), PASSWORD + "\n");
        std::filesystem::create_directory(fsPath(folder.file("sub")));
        writeFile(folder.file("sub/a.txt"), "another alpha\n");
        writeFile(folder.file("sub/b"), "another bravo\n");
#ifndef _WIN32
        writeFile(folder.file("precious"), "precious\n");
        std::filesystem::create_symlink("a.txt", fsPath(folder.file("to a")));
        std::filesystem::create_symlink("precious", fsPath(folder.file("已加密_b")));
        std::filesystem::create_symlink("../precious", fsPath(folder.file("sub/已加密_b")));
#endif
        std::vector<std::string> arguments;
        for (const std::string& argument : r.arguments) {
            arguments.push_back(inFolder(folder, argument));
        }
        arguments.insert(arguments.end(), {"--password-file", folder.file("key")});
        const CliRun run = runMorvaneCli(arguments);
        EXPECT_EQ(run.status, 0) << run.err;
        for (const std::string& output : r.outputs) {
            EXPECT_EQ(folderEntry(folder.file(output)).kind, "file") << output;
        }
        EXPECT_EQ(readFile(folder.file("a.txt")), "alpha\n");
#ifndef _WIN32
        EXPECT_EQ(readFile(folder.file("precious")), "precious\n");
#endif
    }
}

#ifndef _WIN32
// Standard input that is a file, redirected: the file is an input too.
TEST(SameFile, AnOutputThatIsStandardInputIsRefused) {
    TempFolder folder;
    makeFiles(folder);
    writeFile(folder.file("key"), PASSWORD + "\n");
    const FolderState before = treeState(folder);
    const CliRun run =
        CliProcess({"encrypt", "-", "-o", folder.file("b"), "--force", "--password-file",
                    folder.file("key")},
                   "", {.shellScript = "\"$0\" \"$@\" <\"" + folder.file("b") + "\""})
            .finish();
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "morvane-cli: “" + folder.file("b") +
                           "” is standard input, an input of this run; no output replaces an "
                           "input\n");
    EXPECT_EQ(treeState(folder), before);
}

// The data of decrypt -o - goes to standard output, which the shell may
// have opened on the container itself or on the password file: appended
// to, the container would hold its own plaintext (and read as tampered);
// opened for reading and writing, be overwritten with it. However it is
// named, such a run is refused before the password, and nothing changes;
// standard output that is another file takes the data.
TEST(SameFile, StandardOutputThatIsAFileTheRunReadsIsRefused) {
    const struct {
        const char* what;
        std::string container;  // the file to decrypt, by name from the folder
        std::string shell;      // how standard output is opened, "$F" the folder
        std::string err;
    } cases[] = {
        {"appended to the container", "已加密_a.txt", ">>\"$F/已加密_a.txt\"",
         "standard output is “$F/已加密_a.txt”, an input of this run; the data is never "
         "written into an input"},
        {"opened for reading and writing on the container", "已加密_a.txt",
         "1<>\"$F/已加密_a.txt\"",
         "standard output is “$F/已加密_a.txt”, an input of this run; the data is never "
         "written into an input"},
        {"the container named through a link", "to a", ">>\"$F/已加密_a.txt\"",
         "standard output is “$F/to a”, an input of this run; the data is never written "
         "into an input"},
        {"appended to the password file", "已加密_a.txt", ">>\"$F/key\"",
         "standard output is the password file “$F/key”; the data is never written into it"},
        {"another file", "已加密_a.txt", ">\"$F/out/a\"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        makeContainerSet(folder);
        std::filesystem::create_symlink("已加密_a.txt", fsPath(folder.file("to a")));
        const FolderState before = treeState(folder);
        const CliRun run =
            CliProcess(commandWith("decrypt", {folder.file(c.container), "-o", "-"},
                                   {"--password-file", folder.file("key")}),
                       "", {.shellScript = "\"$0\" \"$@\" " + inFolder(folder, c.shell)})
                .finish();
        if (c.err.empty()) {
            EXPECT_EQ(run.status, 0) << run.err;
            EXPECT_EQ(readFile(folder.file("out/a")), readFile(folder.file("a.txt")));
            continue;
        }
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, "morvane-cli: " + inFolder(folder, c.err) + "\n");
        EXPECT_EQ(treeState(folder), before);
    }
}

// The data comes on standard input and the password file is standard input
// too, under any of its names: the first line would be taken for the
// password and the rest sealed under it. Refused before anything is read.
TEST(SameFile, APasswordFileThatIsTheDatasStandardInputIsRefused) {
    TempFolder folder;
    writeFile(folder.file("data"), PASSWORD + "\nthe data\n");
    const std::string data = "\"" + folder.file("data") + "\"";
    const struct {
        const char* what;
        std::string shell;     // how the program is started, as in ProcessSetup
        std::string password;  // the password file it is given
    } cases[] = {
        {"a pipe, as /dev/stdin", "cat " + data + " | \"$0\" \"$@\"", "/dev/stdin"},
        {"a redirected file, as /dev/stdin", "\"$0\" \"$@\" <" + data, "/dev/stdin"},
        {"a pipe, as /proc/self/fd/0", "cat " + data + " | \"$0\" \"$@\"", "/proc/self/fd/0"},
        {"a redirected file, by its own name", "\"$0\" \"$@\" <" + data, folder.file("data")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const CliRun run =
            CliProcess({"encrypt", "-", "-o", folder.file("s.enc"), "--password-file", c.password},
                       "", {.shellScript = c.shell})
                .finish();
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, "morvane-cli: the password file “" + c.password +
                               "” is standard input, which holds the data: take the password "
                               "from another file\n");
        EXPECT_EQ(folder.names(), std::vector<std::string>{"data"});
    }
}
#endif

}  // namespace
