#include "large_pages.h"

// Large pages on Windows need a privilege that users do not hold and memory
// reserved for them up front; the buffer keeps ordinary pages.
void preferLargePages(std::span<unsigned char>) {}
