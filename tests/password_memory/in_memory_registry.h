#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>

#include "platform/registry.h"

// The current user's hive as a map. A value may be marked as not a string, and
// writes and deletes can be made to fail, as a locked-down registry would.
class InMemoryRegistry : public Registry {
  public:
    struct Value {
        std::string text;
        bool isString = true;
    };
    std::map<std::pair<std::string, std::string>, Value> values;
    bool failWrites = false;
    bool failDeletes = false;

    std::optional<std::string> text(const std::string& key, const std::string& name) const {
        const auto found = values.find({key, name});
        if (found == values.end() || !found->second.isString) return std::nullopt;
        return found->second.text;
    }

    bool valueExists(const std::string& key, const std::string& name) override {
        return values.count({key, name}) != 0;
    }
    std::optional<std::string> readText(const std::string& key, const std::string& name) override {
        return text(key, name);
    }
    bool writeText(const std::string& key, const std::string& name,
                   const std::string& text) override {
        if (failWrites) return false;
        values[{key, name}] = Value{text};
        return true;
    }
    bool deleteValue(const std::string& key, const std::string& name) override {
        if (failDeletes) return false;
        values.erase({key, name});
        return true;
    }
};
