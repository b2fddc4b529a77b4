#pragma once

#include <optional>
#include <string>

#include "password_memory/password_boxes.h"
#include "password_memory/text_cipher.h"
#include "platform/registry.h"
#include "platform/secret_protection.h"

// Keeps the password box's content across runs in the registry, behind the
// remember/forget button. Whether a password is remembered is known here,
// not read back from the button, whose caption only shows it.
class PasswordMemory {
  public:
    PasswordMemory(PasswordBoxes& boxes, const TextCipher& cipher, Registry& registry,
                   SecretProtection& protection);

    // Click on the remember/forget button, UI thread.
    void toggle();
    // Once, at start-up, after the window exists.
    void restoreAtStart();

  private:
    void remember();
    // The value that holds the password sealed, under the key; nothing when
    // the seal is refused.
    std::optional<std::string> sealedValue(const std::string& password, const std::string& key);
    void showRemembered(bool remembered);

    PasswordBoxes& boxes_;
    const TextCipher& cipher_;
    Registry& registry_;
    SecretProtection& protection_;
    bool remembered_ = false;
};
