#pragma once

#include <cstddef>

// Whether the file system of the folder held open takes a name of this
// many bytes; a folder that cannot be asked says nothing against it.
bool nameFitsIn(int folder, std::size_t nameBytes);
