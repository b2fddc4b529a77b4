// The exit status that a script reads: one for each way a file can end,
// and for a set the gravest that any of its files ended in, in the order 4
// (damaged or no container), 3 (wrong password), 5 (not read or written),
// 1 (anything else), 2 (refused before any work), whatever the order of
// the files. A set with any file refused before any work is refused whole.
#include "cli/exit_status.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "cli/command_cases.h"
#include "cli/container_set.h"

namespace {

TEST(ExitStatus, EachWayARunEndsHasItsOwn) {
    const struct {
        const char* what;
        std::vector<std::string> arguments;
        int status;
    } cases[] = {
        {"sound", commandWith("verify", {"$F/已加密_a.txt", "$F/已加密_b 二.bin"}), 0},
        {"done", commandWith("decrypt", {"$F/已加密_a.txt", "-o", "$F/out"}), 0},
        {"bad usage", {"verify"}, 2},
        {"refused before the password",
         commandWith("decrypt", {"$F/已加密_a.txt", "-o", "$F/a.txt"}), 2},
        {"not there", commandWith("verify", {"$F/gone.bin"}), 5},
        {"a wrong password", commandWith("verify", {"$F/other.bin"}), 3},
        {"no container", commandWith("verify", {"$F/plain.txt"}), 4},
        {"damaged", commandWith("verify", {"$F/tampered.bin"}), 4},
        {"a wrong password over a file not there",
         commandWith("verify", {"$F/gone.bin", "$F/other.bin"}), 3},
        {"the same, the other way round", commandWith("verify", {"$F/other.bin", "$F/gone.bin"}),
         3},
        {"no container over a wrong password",
         commandWith("verify", {"$F/other.bin", "$F/plain.txt", "$F/已加密_a.txt"}), 4},
        {"damage over all else",
         commandWith("verify", {"$F/gone.bin", "$F/tampered.bin", "$F/other.bin"}), 4},
        {"one refused, with a file not there that is never tried",
         commandWith("decrypt", {"$F/已加密_a.txt", "$F/gone.bin", "-o", "$F/out"}), 2},
        {"one refused among files that would be done",
         commandWith("decrypt", {"$F/已加密_a.txt", "$F/已加密_b 二.bin", "-o", "$F/out"}), 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        makeContainerSet(folder);
        // The output of 已加密_a.txt is there already, in out.
        if (std::string(c.what).find("refused") != std::string::npos) {
            writeFile(folder.file("out/已解密_a.txt"), "old");
        }
        std::vector<std::string> arguments;
        for (const std::string& argument : c.arguments) {
            arguments.push_back(inFolder(folder, argument));
        }
        const CliRun run = runMorvaneCli(arguments);
        EXPECT_EQ(run.status, c.status) << run.err;
    }
}

// The order of gravity itself, over every pair, as a set meets them in
// either order: one file's status over another's.
TEST(ExitStatus, ASetEndsInTheGravestOfItsFiles) {
    constexpr ExitStatus LEAST_TO_GRAVEST[] = {ExitStatus::Done,          ExitStatus::Refused,
                                               ExitStatus::OtherFailure,  ExitStatus::ReadOrWrite,
                                               ExitStatus::WrongPassword, ExitStatus::Damaged};
    for (std::size_t i = 0; i < std::size(LEAST_TO_GRAVEST); ++i) {
        for (std::size_t j = 0; j < std::size(LEAST_TO_GRAVEST); ++j) {
            const ExitStatus first = LEAST_TO_GRAVEST[i], second = LEAST_TO_GRAVEST[j];
            SCOPED_TRACE(std::to_string(static_cast<int>(first)) + " then " +
                         std::to_string(static_cast<int>(second)));
            EXPECT_EQ(graver(first, second), LEAST_TO_GRAVEST[std::max(i, j)]);
        }
    }
}

}  // namespace
