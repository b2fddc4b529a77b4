#pragma once

#include <cstddef>

// The largest single request made of operator new since the last reset, so a
// test can show that no buffer was sized by what a file claims. Linked only
// into the test program that uses it, as it replaces the global operator new.
std::size_t largestAllocation();
void resetLargestAllocation();
