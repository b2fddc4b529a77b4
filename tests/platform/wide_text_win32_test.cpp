// A name goes from UTF-16 to the program's UTF-8 and back as it was; one
// that is not valid UTF-16 becomes no other name, and no file call takes it.
#include "platform/wide_text_win32.h"

#include <gtest/gtest.h>

namespace {

TEST(WideText, NamesThatAreNotValidUtf16StayApartAndNameNoFile) {
    const struct {
        const char* what;
        std::wstring name;
        std::string narrowed;  // empty: the name is valid, and its UTF-8 is the text's
        bool valid;
    } cases[] = {
        {"Chinese", L"已加密_计划.txt", "", true},
        {"a character beyond the basic plane", L"plan\U0001F600.txt", "", true},
        {"U+FFFD itself", L"s\uFFFD.txt", "", true},
        {"a lone high surrogate", std::wstring{L's', wchar_t(0xD800), L'.', L't'},
         "s\xED\xA0\x80.t", false},
        {"a lone low surrogate", std::wstring{L's', wchar_t(0xDFFF)}, "s\xED\xBF\xBF", false},
        {"a high surrogate at the end", std::wstring{L'a', wchar_t(0xDBFF)}, "a\xED\xAF\xBF",
         false},
        {"two surrogates in the wrong order", std::wstring{wchar_t(0xDC00), wchar_t(0xD800)},
         "\xED\xB0\x80\xED\xA0\x80", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string narrowed = narrowName(c.name);
        if (c.valid) {
            EXPECT_EQ(narrowed, narrow(c.name));
            EXPECT_EQ(widenName(narrowed), c.name);
        } else {
            EXPECT_EQ(narrowed, c.narrowed);
            EXPECT_NE(narrowed, narrow(c.name)) << "narrowed to U+FFFD, which names another file";
            EXPECT_EQ(widenName(narrowed), std::nullopt);
        }
        // Shown in a window, or put back in its box, it is the name it was.
        EXPECT_EQ(widen(narrowed), c.name);
    }
}

TEST(WideText, ANameThatIsNotUtf8IsNone) {
    EXPECT_EQ(widenName("plan\xC3.txt"), std::nullopt);
    EXPECT_EQ(widenName("\xFF"), std::nullopt);
    EXPECT_EQ(widenName(""), std::wstring());
    EXPECT_EQ(widen("plan\xC3.txt"), L"plan\uFFFD.txt");
}

}  // namespace
