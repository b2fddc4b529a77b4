#pragma once

#include <span>

// Asks the system to back the buffer with large pages where it can, before
// its first touch. A decrypted file's buffer is fresh memory filled once:
// at 4 KiB a page, faulting its pages in took a third of reading and
// opening a container here, more than the copies out of the system's cache.
void preferLargePages(std::span<unsigned char> buffer);
