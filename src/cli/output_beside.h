#pragma once

#include <string>

// The path of a file named `name` in the folder of `input`, as the input's
// path spells that folder: /a.txt gives /name, a bare a.txt gives name.
std::string outputBeside(const std::string& input, const std::string& name);

// The path of a file named `name` in `folder`, which may end in a
// separator or not.
std::string outputInFolder(const std::string& folder, const std::string& name);
