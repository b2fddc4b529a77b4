#pragma once

#include <cstddef>
#include <span>

// While one of these lives, every block handed back to the global operator
// delete is held as it was, neither freed nor reused, so that a test can look
// for secrets in what the code under test gave up. Linked only into the test
// program that uses it, as it replaces the global operator new and delete.
class FreedBlockKeeper {
  public:
    FreedBlockKeeper();
    FreedBlockKeeper(const FreedBlockKeeper&) = delete;
    FreedBlockKeeper& operator=(const FreedBlockKeeper&) = delete;
    // Frees the kept blocks.
    ~FreedBlockKeeper();

    // Blocks freed from now on are freed again; those kept stay.
    void stop();
    // True when more blocks were freed than could be kept: the scan is not whole.
    [[nodiscard]] bool overflowed() const;
    // How many kept blocks hold these bytes anywhere.
    [[nodiscard]] std::size_t blocksHolding(std::span<const unsigned char> bytes) const;
};
