// A run of several files derives their keys side by side and takes the
// files one after another: each file is sealed under a salt and nonce
// prefix of its own, every one comes back, and what goes wrong with one in
// the middle of the set is said of that one alone, the others done as if it
// were not there.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>

#include "cli/cli_run.h"
#include "cli/cli_texts.h"
#include "cli/container_set.h"
#include "container_header.h"
#include "temp_folder.h"

namespace {

// The lines of standard error that name the file.
std::vector<std::string> linesNaming(const std::string& text, const std::string& file) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (line.find("“" + file + "”") != std::string::npos) lines.push_back(line);
    }
    return lines;
}

// Its message once; a header that did not open under the password that
// opened other files of the run is also said to be possibly damaged.
bool saysOnce(const std::string& text, const std::string& file, const std::string& message) {
    const std::vector<std::string> lines = linesNaming(text, file);
    const bool noted = lines.size() == 2 && message == "wrong password" &&
                       lines[1].find("header may be damaged") != std::string::npos;
    return (lines.size() == 1 || noted) && lines[0].find(message) != std::string::npos;
}

TEST(FileSet, EachFileIsSealedUnderASaltOfItsOwnAndComesBack) {
    TempFolder folder;
    const std::vector<std::pair<std::string, std::size_t>> inputs = {
        {"empty", 0},       {"one byte", 1},     {"segments", 2'500'003},
        {"a MiB", 1 << 20}, {"small.txt", 1000}, {"二.bin", 70'000},
    };
    std::vector<std::string> arguments = {"encrypt"};
    for (const auto& [name, size] : inputs) {
        writeFile(folder.file(name), someBytes(size));
        arguments.push_back(folder.file(name));
    }
    writeFile(folder.file("key"), PASSWORD + "\n");
    std::filesystem::create_directory(fsPath(folder.file("sealed")));
    std::filesystem::create_directory(fsPath(folder.file("back")));
    arguments.insert(arguments.end(),
                     {"-o", folder.file("sealed/"), "--password-file", folder.file("key")});
    const CliRun sealed = runMorvaneCli(arguments);
    ASSERT_EQ(sealed.status, 0) << sealed.err;

    std::set<std::string> salts, prefixes;
    arguments = {"decrypt"};
    for (const auto& [name, size] : inputs) {
        const std::string container = folder.file("sealed/已加密_" + name);
        const std::optional<ContainerHeader> header = containerHeader(readFile(container));
        ASSERT_TRUE(header) << name;
        salts.insert(header->salt);
        prefixes.insert(header->noncePrefix);
        arguments.push_back(container);
    }
    EXPECT_EQ(salts.size(), inputs.size());
    EXPECT_EQ(prefixes.size(), inputs.size());

    arguments.insert(arguments.end(),
                     {"-o", folder.file("back/"), "--password-file", folder.file("key")});
    const CliRun opened = runMorvaneCli(arguments);
    ASSERT_EQ(opened.status, 0) << opened.err;
    for (const auto& [name, size] : inputs) {
        EXPECT_TRUE(readFile(folder.file("back/已解密_" + name)) == someBytes(size)) << name;
    }
}

// Named with a suffix, a set's containers are its names and .enc, which a
// glob for *.enc picks, and they come back under the names they had, with
// the same option; a name that already has a prefix or a dot keeps it.
TEST(FileSet, NamedWithASuffixEachComesBackUnderItsName) {
    TempFolder folder;
    const std::vector<std::pair<std::string, std::size_t>> inputs = {
        {"plan.xls", 1000},         {"照片 一.jpg", 70'000}, {"已加密_old.txt", 10},
        {"archive.tar", 2'500'003}, {"no extension", 0},     {"dir.tar.enc", 5},
    };
    for (const char* subfolder : {"in", "sealed", "back"}) {
        std::filesystem::create_directory(fsPath(folder.file(subfolder)));
    }
    std::vector<std::string> arguments = {"encrypt"};
    for (const auto& [name, size] : inputs) {
        writeFile(folder.file("in/" + name), someBytes(size));
        arguments.push_back(folder.file("in/" + name));
    }
    writeFile(folder.file("key"), PASSWORD + "\n");
    const std::vector<std::string> key = {"--password-file", folder.file("key")};
    const auto withKey = [&](std::vector<std::string> line) {
        line.insert(line.end(), key.begin(), key.end());
        return line;
    };
    arguments.insert(arguments.end(), {"-o", folder.file("sealed"), "--suffix"});
    const CliRun sealed = runMorvaneCli(withKey(arguments));
    ASSERT_EQ(sealed.status, 0) << sealed.err;

    const auto namesIn = [&](const std::string& subfolder) {
        std::vector<std::string> names;
        for (const auto& entry :
             std::filesystem::directory_iterator(fsPath(folder.file(subfolder)))) {
            const std::u8string name = entry.path().filename().u8string();
            names.emplace_back(name.begin(), name.end());
        }
        std::sort(names.begin(), names.end());
        return names;
    };
    std::vector<std::string> names, containerNames;
    for (const auto& [name, size] : inputs) {
        names.push_back(name);
        containerNames.push_back(name + ".enc");
    }
    std::sort(names.begin(), names.end());
    std::sort(containerNames.begin(), containerNames.end());
    const std::vector<std::string> containers = namesIn("sealed");
    EXPECT_EQ(containers, containerNames);

    std::vector<std::string> verify = {"verify", "-q"};
    std::vector<std::string> decrypt = {"decrypt"};
    for (const std::string& name : containers) {
        verify.push_back(folder.file("sealed/" + name));
        decrypt.push_back(folder.file("sealed/" + name));
    }
    const CliRun verified = runMorvaneCli(withKey(verify));
    EXPECT_EQ(verified.status, 0) << verified.err;
    decrypt.insert(decrypt.end(), {"-o", folder.file("back"), "--suffix"});
    const CliRun opened = runMorvaneCli(withKey(decrypt));
    ASSERT_EQ(opened.status, 0) << opened.err;
    for (const auto& [name, size] : inputs) {
        EXPECT_TRUE(readFile(folder.file("back/" + name)) == someBytes(size)) << name;
    }
    EXPECT_EQ(namesIn("back"), names);
}

TEST(FileSet, AFileThatFailsInTheMiddleIsReportedAlone) {
    TempFolder folder;
    makeContainerSet(folder);
    std::string salted = readFile(folder.file("已加密_a.txt"));
    salted[21] ^= 1;  // the salt
    writeFile(folder.file("salted.bin"), salted);
    std::string unmarked = readFile(folder.file("已加密_a.txt"));
    unmarked[0] ^= 1;  // the magic
    writeFile(folder.file("unmarked.bin"), unmarked);
    // Each output has a name of its own.
    writeFile(folder.file("a again.bin"), readFile(folder.file("已加密_a.txt")));
    writeFile(folder.file("b again.bin"), readFile(folder.file("已加密_b 二.bin")));
    // The failures between files that open, each followed by one.
    const std::vector<std::string> set = {"已加密_a.txt", "other.bin",   "已加密_b 二.bin",
                                          "salted.bin",   "a again.bin", "unmarked.bin",
                                          "tampered.bin", "b again.bin"};
    const std::vector<std::pair<std::string, std::string>> failures = {
        {"other.bin", "wrong password"},
        {"salted.bin", "wrong password"},
        {"unmarked.bin", "not a file that Morvane encrypted"},
        {"tampered.bin", "altered or damaged since it was encrypted"},
    };
    for (const std::string command : {"verify", "decrypt"}) {
        SCOPED_TRACE(command);
        const TempFolder out;
        std::vector<std::string> arguments = {command};
        for (const std::string& name : set) arguments.push_back(folder.file(name));
        if (command == "decrypt") {
            arguments.insert(arguments.end(), {"-o", out.file("")});
        }
        arguments.insert(arguments.end(), {"--password-file", folder.file("key")});
        const CliRun run = runMorvaneCli(arguments);
        EXPECT_NE(run.status, 0);
        for (const auto& [name, message] : failures) {
            EXPECT_TRUE(saysOnce(run.err, folder.file(name), message)) << name << ":\n" << run.err;
        }
        for (const std::string good :
             {"已加密_a.txt", "已加密_b 二.bin", "a again.bin", "b again.bin"}) {
            EXPECT_TRUE(linesNaming(run.err, folder.file(good)).empty()) << good << ":\n"
                                                                         << run.err;
        }
        if (command == "decrypt") {
            const std::string a = readFile(folder.file("a.txt"));
            const std::string b = readFile(folder.file("b 二.bin"));
            EXPECT_TRUE(readFile(out.file("已解密_a.txt")) == a);
            EXPECT_TRUE(readFile(out.file("已解密_a again.bin")) == a);
            EXPECT_TRUE(readFile(out.file("已解密_b 二.bin")) == b);
            EXPECT_TRUE(readFile(out.file("已解密_b again.bin")) == b);
            EXPECT_EQ(out.names(),
                      (std::vector<std::string>{"已解密_a again.bin", "已解密_a.txt",
                                                "已解密_b again.bin", "已解密_b 二.bin"}));
        }
    }
}

}  // namespace
