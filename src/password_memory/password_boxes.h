#pragma once

#include <string>

// What the remembered password reads and fills in the window: the password
// box, the confirm box beside it, and the caption of the button that
// remembers or forgets. Called on the UI thread only, from the button's
// handler and the start-up sequence.
class PasswordBoxes {
  public:
    virtual ~PasswordBoxes() = default;

    virtual std::string passwordText() = 0;
    virtual void setPasswordText(const std::string& text) = 0;
    virtual void setConfirmText(const std::string& text) = 0;
    virtual void setRememberCaption(const std::string& text) = 0;
};
