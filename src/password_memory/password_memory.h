#pragma once

#include "operations/form_port.h"
#include "password_memory/text_cipher.h"
#include "platform/registry.h"
#include "platform/secret_protection.h"

// Keeps the password box's content across runs in the registry, behind the
// remember/forget button, whose caption is the feature's only state.
class PasswordMemory {
  public:
    PasswordMemory(FormPort& port, const TextCipher& cipher, Registry& registry,
                   SecretProtection& protection);

    // Click on the remember/forget button, UI thread.
    void toggle();
    // Once, at start-up, after the window exists.
    void restoreAtStart();

  private:
    void remember();

    FormPort& port_;
    const TextCipher& cipher_;
    Registry& registry_;
    SecretProtection& protection_;
};
