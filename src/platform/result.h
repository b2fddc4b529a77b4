#pragma once

#include <optional>
#include <system_error>
#include <utility>

// What a call to the system made, or the system's reason why it made
// nothing. It is the value's optional, so that a caller that keeps only the
// value takes it as one.
template <typename T>
class [[nodiscard]] Result : public std::optional<T> {
  public:
    Result(T value) : std::optional<T>(std::move(value)) {}
    Result(std::error_code error) : error_(error) {}

    // None while there is a value, and where nothing was made for a reason
    // that no call gave (a file that is no regular file, say).
    std::error_code error() const { return error_; }

  private:
    std::error_code error_;
};
