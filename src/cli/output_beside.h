#pragma once

#include <string>

// The path of a file named `name` in the folder of `input`, as the input's
// path spells that folder: /a.txt gives /name, a bare a.txt gives name.
std::string outputBeside(const std::string& input, const std::string& name);
