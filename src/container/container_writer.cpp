#include "container/container_writer.h"

#include <algorithm>

#include "container/data_digest.h"
#include "container/records.h"
#include "platform/secret_text.h"

bool ContainerWriter::start(std::string_view password, KdfCost cost, const DerivedKeys* derived) {
    std::optional<Header> header;
    if (derived && isReadableHeader(derived->header) && headerCost(derived->header) == cost) {
        header = derived->header;
        copyKeys(derived->keys, keys_);
    } else {
        header = newHeader(cost);
        if (!header || !deriveKeys(password, *header, keys_)) return false;
    }
    passwordDigest_ = LockedText(passwordDigest(password));
    signHeader(*header, keys_.header);
    cipher_.emplace(keys_.payload, *header);
    return sink_.writeAt(0, *header);
}

void ContainerWriter::sealFirst(std::span<unsigned char> first, std::string_view dataDigest,
                                std::uint64_t dataLength, bool last, unsigned char* sealed) const {
    RecordsHeadBytes head = recordsHead(passwordDigest_.view(), dataDigest, dataLength);
    std::copy(head.begin(), head.end(), first.begin());
    wipeSecret(head);
    seal(0, last, first, sealed);
}
