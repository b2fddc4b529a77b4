#include "password_memory/store_key.h"

#include <sodium.h>

#include <algorithm>

#include "password_memory/registry_names.h"

bool isStoreKey(std::string_view text) {
    return text.size() == 4 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::optional<std::string> readStoreKey(Registry& registry) {
    std::optional<std::string> key = registry.readText(REGISTRY_KEY_PATH, STORE_KEY_VALUE_NAME);
    if (!key || !isStoreKey(*key)) return std::nullopt;
    return key;
}

std::optional<std::string> obtainStoreKey(Registry& registry) {
    if (std::optional<std::string> key = readStoreKey(registry)) return key;

    if (sodium_init() < 0) return std::nullopt;
    std::string key;
    for (int digit = 0; digit < 4; ++digit) {
        key += static_cast<char>('0' + randombytes_uniform(10));
    }
    // A password enciphered under a key that never reached the registry could
    // not be read back, so a failed write means no key.
    if (!registry.writeText(REGISTRY_KEY_PATH, STORE_KEY_VALUE_NAME, key)) return std::nullopt;
    return key;
}
