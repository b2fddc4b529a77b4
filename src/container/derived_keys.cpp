#include "container/derived_keys.h"

#include <new>

std::unique_ptr<DerivedKeys> deriveAhead(std::string_view password, const Header& header) {
    try {
        auto derived = std::make_unique<DerivedKeys>();
        derived->header = header;
        if (!deriveKeys(password, header, derived->keys)) return nullptr;
        return derived;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
