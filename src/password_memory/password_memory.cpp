#include "password_memory/password_memory.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "password_memory/registry_names.h"
#include "password_memory/store_key.h"
#include "platform/secret_text.h"
#include "platform/text_bytes.h"

namespace {

const std::string REMEMBER_CAPTION = "记住密码";
const std::string DELETE_CAPTION = "删除密码";

std::string_view asText(const std::vector<unsigned char>& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace

PasswordMemory::PasswordMemory(PasswordBoxes& boxes, const TextCipher& cipher, Registry& registry,
                               SecretProtection& protection)
    : boxes_(boxes), cipher_(cipher), registry_(registry), protection_(protection) {}

void PasswordMemory::toggle() {
    // Registry failures go unreported: the state and its caption change
    // either way.
    if (remembered_) {
        (void)registry_.deleteValue(REGISTRY_KEY_PATH, PASSWORD_VALUE_NAME);
    } else {
        remember();
    }
    showRemembered(!remembered_);
}

void PasswordMemory::showRemembered(bool remembered) {
    remembered_ = remembered;
    boxes_.setRememberCaption(remembered ? DELETE_CAPTION : REMEMBER_CAPTION);
}

void PasswordMemory::remember() {
    std::string password = boxes_.passwordText();
    WipeOnExit wipePassword(password);

    const std::optional<std::string> key = obtainStoreKey(registry_);
    if (!key) return;

    // An empty password stays an empty value.
    std::optional<std::string> value = std::string();
    if (!password.empty()) value = sealedValue(password, *key);
    if (!value) {
        // Never fall back to storing the password under the digits alone;
        // and an older value left there would restore a wrong password.
        (void)registry_.deleteValue(REGISTRY_KEY_PATH, PASSWORD_VALUE_NAME);
        return;
    }
    (void)registry_.writeText(REGISTRY_KEY_PATH, PASSWORD_VALUE_NAME, *value);
}

// Four digits alone would protect nothing, so what is enciphered is the
// password sealed to this user.
std::optional<std::string> PasswordMemory::sealedValue(const std::string& password,
                                                       const std::string& key) {
    const std::optional<std::vector<unsigned char>> sealed =
        protection_.protect(textBytes(password));
    if (!sealed) return std::nullopt;
    return cipher_.encipherToHex(asText(*sealed), key);
}

void PasswordMemory::restoreAtStart() {
    const std::optional<std::string> key = readStoreKey(registry_);
    if (!registry_.valueExists(REGISTRY_KEY_PATH, PASSWORD_VALUE_NAME) || !key) {
        showRemembered(false);
        return;
    }

    // A value that exists but does not read as text still means something is
    // stored, which the button can delete.
    const std::string value =
        registry_.readText(REGISTRY_KEY_PATH, PASSWORD_VALUE_NAME).value_or("");
    std::string password = cipher_.decipherFromHex(value, *key);
    WipeOnExit wipePassword(password);
    if (protection_.isSealed(textBytes(password))) {
        std::optional<std::vector<unsigned char>> unsealed =
            protection_.unprotect(textBytes(password));
        if (!unsealed) {
            // Sealed for another account or PC, or under keys since reset: its
            // bytes are no password, but the button can still remove it.
            showRemembered(true);
            return;
        }
        wipeSecret(password);
        password.assign(asText(*unsealed));
        wipeSecret(*unsealed);
    } else if (!password.empty()) {
        // Written before passwords were sealed, the value holds the password
        // under the four digits beside it alone: it is sealed and written
        // back as soon as it is read. Where the seal is refused it stays as
        // it was, and is tried again at the next start.
        if (const std::optional<std::string> sealed = sealedValue(password, *key)) {
            (void)registry_.writeText(REGISTRY_KEY_PATH, PASSWORD_VALUE_NAME, *sealed);
        }
    }

    boxes_.setPasswordText(password);
    std::string shown = boxes_.passwordText();
    WipeOnExit wipeShown(shown);
    boxes_.setConfirmText(shown);
    showRemembered(true);
}
