#include "platform/wide_text_win32.h"

#include <windows.h>

namespace {

bool isHighSurrogate(wchar_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}

bool isLowSurrogate(wchar_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

// UTF-16 to UTF-8 and back with the conversion's flags: with
// WC_ERR_INVALID_CHARS or MB_ERR_INVALID_CHARS it fails where it would
// otherwise put U+FFFD in place of what is no text.
std::optional<std::string> toUtf8(std::wstring_view text, DWORD flags) {
    if (text.empty()) return std::string();
    const int size = WideCharToMultiByte(CP_UTF8, flags, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
    if (size == 0) return std::nullopt;
    std::string narrowed(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, flags, text.data(), static_cast<int>(text.size()), narrowed.data(),
                        size, nullptr, nullptr);
    return narrowed;
}

std::optional<std::wstring> fromUtf8(std::string_view text, DWORD flags) {
    if (text.empty()) return std::wstring();
    const int size =
        MultiByteToWideChar(CP_UTF8, flags, text.data(), static_cast<int>(text.size()), nullptr, 0);
    if (size == 0) return std::nullopt;
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, flags, text.data(), static_cast<int>(text.size()), wide.data(),
                        size);
    return wide;
}

// Valid UTF-16 in, UTF-8 out, nothing replaced.
std::string narrowValid(std::wstring_view text) {
    return toUtf8(text, WC_ERR_INVALID_CHARS).value_or(std::string());
}

// The three bytes that UTF-8's pattern gives a code unit of the surrogate
// range, which UTF-8 itself forbids.
void appendSurrogateBytes(std::string& narrowed, wchar_t surrogate) {
    narrowed += static_cast<char>(0xE0 | (surrogate >> 12));
    narrowed += static_cast<char>(0x80 | ((surrogate >> 6) & 0x3F));
    narrowed += static_cast<char>(0x80 | (surrogate & 0x3F));
}

bool surrogateBytesAt(std::string_view text, std::size_t i) {
    const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
    return i + 2 < text.size() && byte(i) == 0xED && (byte(i + 1) & 0xE0) == 0xA0 &&
           (byte(i + 2) & 0xC0) == 0x80;
}

wchar_t surrogateAt(std::string_view text, std::size_t i) {
    return static_cast<wchar_t>(0xD000 | (static_cast<unsigned char>(text[i + 1]) & 0x3F) << 6 |
                                (static_cast<unsigned char>(text[i + 2]) & 0x3F));
}

std::wstring widenAsTheSystemDoes(std::string_view text) {
    return fromUtf8(text, 0).value_or(std::wstring());
}

}  // namespace

std::wstring widen(std::string_view text) {
    std::wstring wide;
    std::size_t from = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!surrogateBytesAt(text, i)) continue;
        wide += widenAsTheSystemDoes(text.substr(from, i - from));
        wide += surrogateAt(text, i);
        i += 2;
        from = i + 1;
    }
    return wide + widenAsTheSystemDoes(text.substr(from));
}

std::string narrow(std::wstring_view text) {
    return toUtf8(text, 0).value_or(std::string());
}

std::string narrowName(std::wstring_view name) {
    std::string narrowed;
    std::size_t validFrom = 0;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (isHighSurrogate(name[i]) && i + 1 < name.size() && isLowSurrogate(name[i + 1])) {
            ++i;
            continue;
        }
        if (!isHighSurrogate(name[i]) && !isLowSurrogate(name[i])) continue;
        narrowed += narrowValid(name.substr(validFrom, i - validFrom));
        appendSurrogateBytes(narrowed, name[i]);
        validFrom = i + 1;
    }
    return narrowed + narrowValid(name.substr(validFrom));
}

std::optional<std::wstring> widenName(std::string_view name) {
    return fromUtf8(name, MB_ERR_INVALID_CHARS);
}
