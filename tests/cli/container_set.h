#pragma once

#include <filesystem>

#include "cli/command_cases.h"
#include "operations/operation_runs.h"

// The files that the cases of decrypt and verify start from: the sources
// (makeSources), a.txt and "b 二.bin" sealed beside them as 已加密_a.txt and
// "已加密_b 二.bin", and what goes wrong with a container: tampered.bin (b's,
// one byte changed near its end), other.bin (a's under another password),
// salted.bin (a's with one byte of its header's salt changed), plain.txt (no
// container at all), and dir.tar.enc (b's, named as a script names what it
// seals). Sealed at the cheapest cost, so that they take no time to open;
// the cost of reading comes from each file.
inline void makeContainerSet(const TempFolder& folder) {
    makeSources(folder);
    writeFile(folder.file("plain.txt"), std::string(200, 'p'));
    const auto seal = [&](const std::string& input, const std::string& output,
                          const std::string& password) {
        const ScriptedFormPort port =
            encryptFile(folder.file(input), folder.file(output), password);
        ASSERT_EQ(port.boxes().back(), successBox("加密", folder.file(output)));
    };
    seal("a.txt", "已加密_a.txt", PASSWORD);
    seal("b 二.bin", "已加密_b 二.bin", PASSWORD);
    seal("a.txt", "other.bin", "another password");
    seal("b 二.bin", "dir.tar.enc", PASSWORD);
    std::string altered = readFile(folder.file("已加密_b 二.bin"));
    altered[altered.size() - 100] ^= 1;
    writeFile(folder.file("tampered.bin"), altered);
    // The salt is at offset 21 (docs/FORMAT.md).
    std::string salted = readFile(folder.file("已加密_a.txt"));
    salted[25] ^= 1;
    writeFile(folder.file("salted.bin"), salted);
}
