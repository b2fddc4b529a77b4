#include "container/records.h"

#include <algorithm>

#include "container/data_digest.h"
#include "container/little_endian.h"
#include "platform/locked_text.h"
#include "platform/secret_text.h"

namespace {

constexpr std::size_t PASSWORD_DIGEST_AT = 4;
constexpr std::size_t DATA_DIGEST_AT = PASSWORD_DIGEST_AT + DIGEST_LENGTH;
constexpr std::size_t DATA_LENGTH_AT = DATA_DIGEST_AT + DIGEST_LENGTH;
static_assert(DATA_LENGTH_AT + 8 == RECORDS_HEAD_SIZE);

std::optional<std::string> textAt(std::span<const unsigned char> stream, std::size_t at) {
    if (stream.size() < at + DIGEST_LENGTH) return std::nullopt;
    return std::string(stream.begin() + at, stream.begin() + at + DIGEST_LENGTH);
}

}  // namespace

RecordsHeadBytes recordsHead(std::string_view passwordDigest, std::string_view dataDigest,
                             std::uint64_t dataLength) {
    RecordsHeadBytes head{};
    putLittleEndian(head.data(), static_cast<std::uint32_t>(FILE_MAGIC));
    std::copy_n(passwordDigest.begin(), std::min(passwordDigest.size(), DIGEST_LENGTH),
                head.begin() + PASSWORD_DIGEST_AT);
    std::copy_n(dataDigest.begin(), std::min(dataDigest.size(), DIGEST_LENGTH),
                head.begin() + DATA_DIGEST_AT);
    putLittleEndian(head.data() + DATA_LENGTH_AT, dataLength);
    return head;
}

RecordsHead::~RecordsHead() {
    if (passwordDigest) wipeSecret(*passwordDigest);
    if (dataDigest) wipeSecret(*dataDigest);
}

RecordsHead parseRecordsHead(std::span<const unsigned char> stream) {
    RecordsHead head;
    if (stream.size() >= 4) {
        head.magic = static_cast<std::int32_t>(getLittleEndian<std::uint32_t>(stream.data()));
    }
    head.passwordDigest = textAt(stream, PASSWORD_DIGEST_AT);
    head.dataDigest = textAt(stream, DATA_DIGEST_AT);
    if (stream.size() >= RECORDS_HEAD_SIZE) {
        head.dataLength = getLittleEndian<std::uint64_t>(stream.data() + DATA_LENGTH_AT);
    }
    return head;
}

static Verdict passwordCheck(const RecordsHead& head, std::string_view password) {
    if (!head.magic) return Verdict::Tampered;
    if (*head.magic != FILE_MAGIC) return Verdict::NotContainer;
    if (!head.passwordDigest) return Verdict::Tampered;
    // The typed password's digest stands for it as much as the stored one.
    if (*head.passwordDigest != LockedText(passwordDigest(password)).view()) {
        return Verdict::WrongPassword;
    }
    return Verdict::Sound;
}

Verdict checkRecordsHead(RecordsHead& head, std::string_view password, std::uint64_t streamSize) {
    const Verdict verdict = passwordCheck(head, password);
    if (head.passwordDigest) wipeSecret(*head.passwordDigest);
    head.passwordDigest.reset();
    if (verdict != Verdict::Sound) return verdict;
    return head.dataDigest && head.dataFills(streamSize) ? Verdict::Sound : Verdict::Tampered;
}
