#pragma once

#include <cstddef>

// How many columns the terminal that standard error shows on has now, or 0
// when it is no terminal or does not say.
std::size_t standardErrorColumns();
