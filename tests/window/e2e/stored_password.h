#pragma once

#include <optional>
#include <string>

// The remembered password's registry value, HKCU\software\kelto "password",
// read and cleared directly. The tests of one run share a Wine prefix and so
// its registry: a test that depends on the value starts by clearing the key.
void deleteStoredPasswordKey();
// The value's text; nothing when it does not exist.
[[nodiscard]] std::optional<std::string> storedPasswordValue();
