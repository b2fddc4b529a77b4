#pragma once

#include <optional>
#include <string>

// String values in the current user's hive, addressed by a key path such as
// "software\kelto" and a value name. Texts are UTF-8.
class Registry {
  public:
    virtual ~Registry() = default;

    virtual bool valueExists(const std::string& keyPath, const std::string& valueName) = 0;
    // The value's text, or nothing when it is missing, not a string or unreadable.
    virtual std::optional<std::string> readText(const std::string& keyPath,
                                                const std::string& valueName) = 0;
    // Creates the key when it is missing.
    [[nodiscard]] virtual bool writeText(const std::string& keyPath, const std::string& valueName,
                                         const std::string& text) = 0;
    [[nodiscard]] virtual bool deleteValue(const std::string& keyPath,
                                           const std::string& valueName) = 0;
};
