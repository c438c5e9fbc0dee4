/*
 * Decodes the sequence at each position from its lead byte, checks its continuation bytes and
 * refuses overlong forms, surrogates and values past U+10FFFF. firstInvalid steps over well-formed
 * sequences, and validation and repair both build on it. appendUtf8 encodes the other way, after
 * the same range checks.
 */
#include "core/utf8.h"

namespace core {
namespace {
constexpr char kReplacement[] = "\xEF\xBF\xBD";  // U+FFFD

// The length of the well-formed sequence that starts at text[i], 0 when none does.
std::size_t sequenceAt(const std::string& text, std::size_t i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t extra;
    char32_t cp;
    if (lead < 0x80) {
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        cp = lead & 0x07;
    } else {
        // Continuation bytes (0x80 to 0xBF) and bytes from 0xF8 up cannot start a sequence.
        return 0;
    }
    // Written as size - 1 - i, which cannot underflow because i < size; "\xE2\x82" at i = 0 needs
    // 2 more bytes, has 1, and gives 0.
    if (extra > text.size() - 1 - i) return 0;
    for (std::size_t k = 1; k <= extra; ++k) {
        const auto next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (next & 0x3F);
    }
    static constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
    // Example: C0 80 decodes to 0, below 0x80, so it is overlong; ED A0 80 decodes to U+D800, a
    // surrogate; both give 0.
    if (cp < kSmallest[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return extra + 1;
}

// The position of the first byte that starts no well-formed sequence, or size().
std::size_t firstInvalid(const std::string& text, std::size_t from) {
    for (std::size_t i = from; i < text.size();) {
        const std::size_t length = sequenceAt(text, i);
        if (length == 0) return i;
        i += length;
    }
    return text.size();
}
}  // namespace

void appendUtf8(std::string& out, char32_t cp) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        // From U+10000 to U+10FFFF, four bytes.
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

bool isValidUtf8(const std::string& text) { return firstInvalid(text, 0) == text.size(); }

std::string toValidUtf8(std::string text) {
    std::size_t bad = firstInvalid(text, 0);
    if (bad == text.size()) return text;
    std::string out(text, 0, bad);
    out.reserve(text.size() + 16);
    while (bad < text.size()) {
        out += kReplacement;
        // The scan resumes one byte past the bad one, so every bad byte gets its own U+FFFD: E2 82
        // 41 becomes two replacements and then "A".
        const std::size_t next = firstInvalid(text, bad + 1);
        out.append(text, bad + 1, next - bad - 1);
        bad = next;
    }
    return out;
}

}  // namespace core
