// UTF-8 encoding and validation.
#pragma once

#include <string>

namespace core {

// Appends the UTF-8 bytes of a code point; surrogates and values beyond
// U+10FFFF become U+FFFD.
void appendUtf8(std::string& out, char32_t codePoint);

// Whether text is well-formed UTF-8 (no overlong forms, surrogates or values
// beyond U+10FFFF).
bool isValidUtf8(const std::string& text);

// Well-formed UTF-8 made from text read from storage: every byte that does not
// belong to a well-formed sequence becomes U+FFFD, everything else is kept.
// Well-formed text comes back unchanged.
std::string toValidUtf8(std::string text);

}  // namespace core
