// Stored text with bytes that are not well-formed UTF-8 still shows: each such
// byte as U+FFFD, everything around it as stored.
#include "ui/stored_text.h"

#include <gtest/gtest.h>

// Every case expects one U+FFFD for each byte that cannot be decoded. So a three-byte sequence cut
// short after two bytes shows two replacements, and the bytes around it come through unchanged.
TEST(StoredTextTest, EachInvalidByteShowsAsAReplacementCharacter) {
    const struct {
        const char* what;
        // The stored side is a std::string built with an explicit length, so the NUL case keeps
        // its embedded zero byte instead of ending at it.
        std::string stored;
        std::wstring shown;
    } cases[] = {
        {"empty", "", L""},
        {"ASCII", "Definitions", L"Definitions"},
        {"well-formed, up to four bytes", "caf\xC3\xA9 \xE2\x80\x94 \xF0\x9F\x93\x9C",
         L"caf\u00E9 \u2014 \U0001F4DC"},
        {"highest code points", "\xEF\xBF\xBF\xF4\x8F\xBF\xBF", L"\uFFFF\U0010FFFF"},
        {"a NUL byte", std::string("a\0b", 3), std::wstring(L"a\0b", 3)},
        {"a byte that never starts a sequence", "In this Act\xFF definitions",
         L"In this Act\uFFFD definitions"},
        {"a lone continuation byte", "a\x80z", L"a\uFFFDz"},
        {"a sequence cut short by ASCII", "a\xE2\x80z", L"a\uFFFD\uFFFDz"},
        {"a sequence cut short by the end", "end\xF0\x9F\x93", L"end\uFFFD\uFFFD\uFFFD"},
        {"an overlong form", "\xC0\xAF", L"\uFFFD\uFFFD"},
        {"a surrogate", "\xED\xA0\x80", L"\uFFFD\uFFFD\uFFFD"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", L"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"Latin-1 between well-formed text", "\xC3\xA9t\xE9 \xC3\xA9", L"\u00E9t\uFFFD \u00E9"},
        {"only invalid bytes", "\xFE\xFF", L"\uFFFD\uFFFD"},
    };
    // The case label is streamed into the failure message, so a mismatch names the input that
    // broke.
    for (const auto& c : cases)
        EXPECT_EQ(ui::fromStoredText(c.stored).ToStdWstring(), c.shown) << c.what;
}
