#include "container/container_writer.h"

#include "platform/files.h"

bool ContainerWriter::start(std::string_view password, KdfCost cost) {
    std::optional<Header> header = newHeader(cost);
    if (!header || !deriveKeys(password, *header, keys_)) return false;
    signHeader(*header, keys_.header);
    cipher_.emplace(keys_.payload, *header);
    return file_.writeAt(0, *header);
}
