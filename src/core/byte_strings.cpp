/*
 * Byte-level string helpers: splitting on one character or on a set of delimiters, ASCII trimming
 * in place or as a view, comma-list lookup, quote escaping, UTF-16 to UTF-8 conversion and ASCII
 * lowering. None of them looks at the locale.
 */
#include "core/byte_strings.h"

#include <algorithm>
#include <stdexcept>

#include "core/utf8.h"

namespace core {

namespace {
bool isWhiteSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

}  // namespace

std::vector<std::string> explode(const std::string& str, const char& ch) {
    std::vector<std::string> pieces;
    // The number of separators plus one is the most pieces there can be.
    pieces.reserve(static_cast<std::size_t>(std::count(str.begin(), str.end(), ch)) + 1);
    std::size_t start = 0;
    // The loop uses <= so that a final piece reaching the end is taken. For example,
    // explode("a,,b,", ',') gives {"a", "b"}, and an empty str gives no pieces.
    while (start <= str.size()) {
        std::size_t end = str.find(ch, start);
        if (end == std::string::npos) end = str.size();
        if (end > start) pieces.emplace_back(str, start, end - start);
        start = end + 1;
    }
    return pieces;
}

std::string& ltrim(std::string& s) {
    // find_if_not stops at the first byte that is not white space. If every byte is white space,
    // it erases the whole string.
    s.erase(s.begin(), std::find_if_not(s.begin(), s.end(), isWhiteSpace));
    return s;
}

std::string& rtrim(std::string& s) {
    // The reverse iterator's base() points just past the last byte that is not white space.
    s.erase(std::find_if_not(s.rbegin(), s.rend(), isWhiteSpace).base(), s.end());
    return s;
}

std::string& trim(std::string& s) { return ltrim(rtrim(s)); }

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && isWhiteSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isWhiteSpace(s.back())) s.remove_suffix(1);
    return s;
}

int getIndex(std::string str, std::string K) {
    trim(str);
    int position = 0;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = str.find(',', start);
        const std::size_t end = comma == std::string::npos ? str.size() : comma;
        // Items are compared untrimmed. getIndex(" 3,12,5 ", "12") is 1, but getIndex("3, 12",
        // "12") is -1 because the item is " 12".
        if (str.compare(start, end - start, K) == 0) return position;
        if (comma == std::string::npos) return -1;
        start = comma + 1;
        ++position;
    }
}

bool in_array(const std::string& value, const std::vector<std::string>& array) {
    return std::find(array.begin(), array.end(), value) != array.end();
}

std::string escape(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (char c : s) {
        // Only backslash and single quote get a backslash. Every other byte, including double
        // quotes, is copied unchanged.
        if (c == '\\' || c == '\'') out += '\\';
        out += c;
    }
    return out;
}

std::vector<std::string> split(const std::string& str, const std::string& delim) {
    if (str.empty()) throw std::runtime_error("Can not tokenize an empty string!");
    std::vector<std::string> pieces;
    // Leading delimiters are skipped, so split("::a::b", ":") gives {"a", "b"}. A str made only of
    // delimiters gives no pieces.
    std::size_t start = str.find_first_not_of(delim);
    while (start != std::string::npos) {
        const std::size_t end = str.find_first_of(delim, start);
        // When no delimiter follows, npos as the length takes the rest of str.
        pieces.push_back(str.substr(start, end == std::string::npos ? end : end - start));
        if (end == std::string::npos) break;
        start = str.find_first_not_of(delim, end);
    }
    return pieces;
}

std::string toUtf8(const std::u16string& str) {
    std::string out;
    // Each UTF-16 unit yields at least one byte, so this is a lower bound.
    out.reserve(str.size());
    for (std::size_t i = 0; i < str.size(); ++i) {
        const char16_t unit = str[i];
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < str.size() && str[i + 1] >= 0xDC00 &&
            str[i + 1] <= 0xDFFF) {
            // A high surrogate followed by a low one is combined, so D800 DC00 gives 0x10000 + (0
            // << 10) + 0 = U+10000.
            appendUtf8(
                out, 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(str[i + 1]) - 0xDC00));
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            appendUtf8(out, 0xFFFD);
        } else {
            appendUtf8(out, unit);
        }
    }
    return out;
}

std::string lowerAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

}  // namespace core
