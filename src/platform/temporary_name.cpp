#include "platform/temporary_name.h"

#include <charconv>

namespace {

constexpr std::string_view NAME_START = ".morvane-";
constexpr std::string_view NAME_END = ".tmp";

// Takes the decimal number at the start of `text` off it.
std::optional<unsigned long> takeNumber(std::string_view& text) {
    unsigned long value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || stop == text.data()) return std::nullopt;
    text.remove_prefix(static_cast<std::size_t>(stop - text.data()));
    return value;
}

bool takePrefix(std::string_view& text, std::string_view prefix) {
    if (text.substr(0, prefix.size()) != prefix) return false;
    text.remove_prefix(prefix.size());
    return true;
}

}  // namespace

std::string temporaryFileName(unsigned long process, unsigned long number) {
    return std::string(NAME_START) + std::to_string(process) + "-" + std::to_string(number) +
           std::string(NAME_END);
}

std::string temporaryFilePattern() {
    return std::string(NAME_START) + "*" + std::string(NAME_END);
}

std::optional<unsigned long> temporaryFileProcess(std::string_view name) {
    if (!takePrefix(name, NAME_START)) return std::nullopt;
    const std::optional<unsigned long> process = takeNumber(name);
    if (!process || !takePrefix(name, "-") || !takeNumber(name) || name != NAME_END) {
        return std::nullopt;
    }
    return process;
}
