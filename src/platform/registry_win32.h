#pragma once

#include "platform/registry.h"

// HKEY_CURRENT_USER, through the W functions; values are stored as UTF-16 REG_SZ.
class WindowsRegistry final : public Registry {
  public:
    WindowsRegistry();

    bool valueExists(const std::string& keyPath, const std::string& valueName) override;
    std::optional<std::string> readText(const std::string& keyPath,
                                        const std::string& valueName) override;
    [[nodiscard]] bool writeText(const std::string& keyPath, const std::string& valueName,
                                 const std::string& text) override;
    [[nodiscard]] bool deleteValue(const std::string& keyPath,
                                   const std::string& valueName) override;
};
