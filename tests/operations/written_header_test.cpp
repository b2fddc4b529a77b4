// What the writer puts into the header of each new file, read from the
// file's bytes.
#include <gtest/gtest.h>

#include "container_header.h"
#include "operations/operation_runs.h"
#include "temp_folder.h"

namespace {

// A salt or a nonce prefix shared by two files under one password would give
// them the same keys or the same nonces.
TEST(WrittenHeader, EachFileUnderOnePasswordHasItsOwnSaltAndNoncePrefix) {
    const TempFolder folder;
    const std::string input = folder.file("same.txt");
    writeFile(input, "the same bytes under the same password");
    std::optional<ContainerHeader> headers[2];
    for (int i = 0; i < 2; ++i) {
        const std::string output = folder.file("encrypted " + std::to_string(i));
        ASSERT_EQ(encryptFile(input, output, "one password").boxes(),
                  std::vector<std::string>{successBox("加密", output)});
        headers[i] = containerHeader(readFile(output));
        ASSERT_TRUE(headers[i]);
    }
    EXPECT_NE(headers[0]->salt, headers[1]->salt);
    EXPECT_NE(headers[0]->noncePrefix, headers[1]->noncePrefix);
}

}  // namespace
