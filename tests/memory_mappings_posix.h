#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <vector>

// The test process's own memory as Linux describes it in /proc/self/smaps:
// which ranges are locked ("lo" among a range's VmFlags) and which are left
// out of core dumps ("dd"), the two things libsodium's guarded allocations
// ask for their pages.
struct MemoryMapping {
    std::uintptr_t start = 0;
    std::uintptr_t end = 0;
    bool readable = false;
    std::vector<std::string> flags;

    bool has(const std::string& flag) const {
        return std::find(flags.begin(), flags.end(), flag) != flags.end();
    }
};

inline std::vector<MemoryMapping> memoryMappings() {
    std::vector<MemoryMapping> mappings;
    std::ifstream smaps("/proc/self/smaps");
    std::string line;
    while (std::getline(smaps, line)) {
        std::istringstream words(line);
        std::string first;
        words >> first;
        if (first == "VmFlags:" && !mappings.empty()) {
            for (std::string flag; words >> flag;) mappings.back().flags.push_back(flag);
        } else if (!first.empty() && first.back() != ':') {
            // A range's first line: "start-end perms offset device inode path".
            MemoryMapping mapping;
            const std::size_t dash = first.find('-');
            mapping.start = std::stoull(first.substr(0, dash), nullptr, 16);
            mapping.end = std::stoull(first.substr(dash + 1), nullptr, 16);
            std::string permissions;
            words >> permissions;
            mapping.readable = !permissions.empty() && permissions[0] == 'r';
            mappings.push_back(mapping);
        }
    }
    return mappings;
}

inline std::optional<MemoryMapping> mappingHolding(const void* address) {
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    for (const MemoryMapping& mapping : memoryMappings()) {
        if (mapping.start <= at && at < mapping.end) return mapping;
    }
    return std::nullopt;
}

// AddressSanitizer takes mlock over and locks nothing, so a sanitized build
// never shows a locked range.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool LOCKS_SHOW = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool LOCKS_SHOW = false;
#else
inline constexpr bool LOCKS_SHOW = true;
#endif
#else
inline constexpr bool LOCKS_SHOW = true;
#endif

// Whether any range left out of core dumps holds these bytes: where the
// program keeps what it holds of its secrets. Read through /proc/self/mem,
// which takes no fault on a page that cannot be read. Ranges far larger
// than any secret (a sanitizer's shadow memory) are passed over.
inline bool memoryOutOfCoreDumpsHolds(std::span<const unsigned char> bytes) {
    constexpr std::uintptr_t LARGEST = std::uintptr_t{64} << 20;
    const int memory = open("/proc/self/mem", O_RDONLY | O_CLOEXEC);
    if (memory < 0) return false;
    bool found = false;
    std::vector<unsigned char> copy;
    for (const MemoryMapping& mapping : memoryMappings()) {
        if (found || !mapping.has("dd") || !mapping.readable ||
            mapping.end - mapping.start > LARGEST) {
            continue;
        }
        copy.resize(mapping.end - mapping.start);
        const ssize_t got =
            pread(memory, copy.data(), copy.size(), static_cast<off_t>(mapping.start));
        if (got <= 0) continue;
        const auto end = copy.begin() + got;
        found = std::search(copy.begin(), end, bytes.begin(), bytes.end()) != end;
    }
    close(memory);
    return found;
}
