/*
 * Tests the byte-string helpers in core. They cover splitting on one character or on a set of
 * characters, trimming in place, finding an item's position in a comma list, exact membership,
 * escaping, and converting UTF-16 to UTF-8. Most tests walk a table of cases and print the input
 * when a case fails, so the tables serve as the specification for edge inputs.
 */
#include "core/byte_strings.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace core;
using Pieces = std::vector<std::string>;

TEST(ByteStrings, Explode) {
    const struct {
        std::string text;
        Pieces pieces;
    } cases[] = {
        {"0,1,,2,", {"0", "1", "2"}}, {"", {}}, {",,,", {}}, {",a", {"a"}},
        {" 1 , 2", {" 1 ", " 2"}},
    };
    // Empty pieces are dropped while blanks inside a piece stay, so "0,1,,2," gives three pieces
    // and ",,," gives none.
    for (const auto& c : cases) EXPECT_EQ(explode(c.text, ','), c.pieces) << c.text;
}

TEST(ByteStrings, Trim) {
    const struct {
        std::string text, left, right, both;
    } cases[] = {
        {" \t ", "", "", ""},
        {"\tab c\r\n", "ab c\r\n", "\tab c", "ab c"},
        {"\v\fx\v\f", "x\v\f", "\v\fx", "x"},
        {"\xC2\xA0x\xC2\xA0", "\xC2\xA0x\xC2\xA0", "\xC2\xA0x\xC2\xA0", "\xC2\xA0x\xC2\xA0"},
        {"", "", "", ""},
    };
    // Only ASCII white space, including \v and \f, is stripped, and a multi-byte UTF-8 sequence at
    // either end is left whole.
    for (const auto& c : cases) {
        std::string l = c.text, r = c.text, b = c.text;
        EXPECT_EQ(ltrim(l), c.left);
        EXPECT_EQ(rtrim(r), c.right);
        std::string& same = trim(b);
        EXPECT_EQ(&same, &b);  // changed in place, the same object returned
        EXPECT_EQ(b, c.both);
    }
}

TEST(ByteStrings, GetIndex) {
    const struct {
        std::string list, item;
        int position;
    } cases[] = {
        {"12,7,30", "7", 1}, {"  12,7,30  ", "30", 2},
        {"12, 7", "7", -1},  {"12,7,", "", 2},
        {"", "", 0},         {"", "7", -1},
        {"7", "7", 0},       {"1,12", "1", 0},
        {"12,1", "1", 1},    {"7,7", "7", 0},
        {",7", "", 0},       {"70", "7", -1},
    };
    // The list as a whole is trimmed, but its items are not: "12, 7" does not find "7". A trailing
    // comma yields an empty item at index 2. Items match whole and the first match wins, so "70"
    // misses "7" and "7,7" gives 0.
    for (const auto& c : cases)
        EXPECT_EQ(getIndex(c.list, c.item), c.position) << '"' << c.list << "\" / " << c.item;
}

TEST(ByteStrings, InArrayIsExactAndCaseSensitive) {
    const Pieces tables = {"lt81gq0stm", "kouaukwkpr"};
    EXPECT_TRUE(in_array("kouaukwkpr", tables));
    EXPECT_FALSE(in_array("LT81GQ0STM", tables));
    EXPECT_FALSE(in_array("lt81gq0st", tables));
    EXPECT_FALSE(in_array("", {}));
}

TEST(ByteStrings, Escape) {
    // A single quote and a backslash each get a backslash in front, and a double quote passes
    // unchanged.
    EXPECT_EQ(escape("a'\\"), "a\\'\\\\");
    EXPECT_EQ(escape(""), "");
    EXPECT_EQ(escape("plain \"text\""), "plain \"text\"");
}

TEST(ByteStrings, Split) {
    const struct {
        std::string text, separators;
        Pieces pieces;
    } cases[] = {
        {"a;b,,c;", ";,", {"a", "b", "c"}},
        {";;", ";,", {}},
        {";a", ";", {"a"}},
        {"abc", "", {"abc"}},
        {"a b", ";", {"a b"}},
    };
    // Any character of the separator set splits the text, and empty tokens are dropped. An empty
    // set leaves the text whole.
    for (const auto& c : cases) EXPECT_EQ(split(c.text, c.separators), c.pieces) << c.text;
    // Unlike explode, an empty input throws instead of returning no pieces.
    try {
        split("", ";");
        FAIL() << "an empty string must not be tokenized";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Can not tokenize an empty string!");
    }
}

TEST(ByteStrings, ToUtf8) {
    const struct {
        std::u16string wide;
        std::string utf8;
    } cases[] = {
        {u"", ""},
        {u"\u00E9", "\xC3\xA9"},
        {u"law \u2014 act", "law \xE2\x80\x94 act"},
        {u"\U0001F600", "\xF0\x9F\x98\x80"},                    // a surrogate pair
        {std::u16string(1, char16_t(0xD800)), "\xEF\xBF\xBD"},  // unpaired: U+FFFD
    };
    // A surrogate pair becomes one four-byte sequence, and an unpaired surrogate becomes the three
    // bytes of U+FFFD.
    for (const auto& c : cases) EXPECT_EQ(toUtf8(c.wide), c.utf8);
}
