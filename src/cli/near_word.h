#pragma once

#include <initializer_list>
#include <optional>
#include <string_view>

// The one word of `known` that `typed` is most likely a slip for: at most
// two edits away (a letter left out, added, changed, or two swapped), and
// fewer than half its letters. Nothing when none is that near, or when two
// are equally near.
std::optional<std::string_view> nearWord(std::string_view typed,
                                         std::initializer_list<std::string_view> known);
