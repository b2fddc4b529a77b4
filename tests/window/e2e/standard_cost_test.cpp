#include <string>

#include "container_header.h"
#include "window/e2e/e2e_test.h"

namespace {

using StandardCostTest = E2eTest;

// The tests' build writes at the cheapest cost; what users' files get is the
// program's that ships.
TEST_F(StandardCostTest, AFileEncryptedThroughTheWindowCarriesTheStandardCost) {
    writeFile(folder_.file("plain.txt"), "data");
    MorvaneApp app({}, shippedMorvaneExePath());
    ASSERT_TRUE(app.isUp());
    std::string encrypted;
    ASSERT_NO_FATAL_FAILURE(encryptBeside(app, folder_, "plain.txt", "password", encrypted));
    const std::optional<ContainerHeader> header = containerHeader(readFile(encrypted));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->opslimit, 3u);
    EXPECT_EQ(header->memlimit, 268'435'456u);
}

}  // namespace
