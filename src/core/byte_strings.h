// Helpers on byte strings: comma lists, trimming, membership.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace core {

// The non-empty pieces of str between occurrences of ch, in order.
std::vector<std::string> explode(const std::string& str, const char& ch);

// Remove leading / trailing / both kinds of ASCII white space in place; return s.
std::string& ltrim(std::string& s);
std::string& rtrim(std::string& s);
std::string& trim(std::string& s);
// The part of s that trim would leave, without a copy.
std::string_view trimmed(std::string_view s);

// The text with its letters A-Z lowered and every other byte unchanged, in any
// locale (the locale's lower case of "I" is not "i" everywhere).
std::string lowerAscii(std::string_view text);

// Position of the first item of the comma list str (trimmed as a whole, items
// not trimmed, empty items kept) that equals K; -1 when none does.
int getIndex(std::string str, std::string K);

// Whether some element of array equals value byte for byte.
bool in_array(const std::string& value, const std::vector<std::string>& array);

// s with a backslash put before every backslash and every single quote.
std::string escape(const std::string& s);

// The non-empty pieces of str between runs of bytes that occur in delim.
// Throws std::runtime_error("Can not tokenize an empty string!") for an empty str.
std::vector<std::string> split(const std::string& str, const std::string& delim);

// UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string toUtf8(const std::u16string& str);

}  // namespace core
