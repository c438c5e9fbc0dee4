// The byte-string helpers on any text. Input: a separator byte, then the text.
#include <stdexcept>
#include <string>
#include <vector>

#include "core/byte_strings.h"
#include "core/utf8.h"
#include "fuzz_support.h"

namespace {
// The same bytes std::isspace accepts in the C locale: the space and 0x09..0x0D.
bool isWhiteSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Removes every byte found in `bytes`; joined pieces must equal this.
std::string without(const std::string& text, const std::string& bytes) {
    std::string out;
    for (char c : text)
        if (bytes.find(c) == std::string::npos) out += c;
    return out;
}

// The pieces are non-empty, hold no separator, and are the text without them.
void checkPieces(const std::vector<std::string>& pieces, const std::string& text,
                 const std::string& separators) {
    std::string joined;
    for (const std::string& piece : pieces) {
        fuzz::require(!piece.empty(), "an empty piece");
        fuzz::require(piece.find_first_of(separators) == std::string::npos,
                      "a piece holds a separator");
        joined += piece;
    }
    // The pieces must hold the text's non-separator bytes in their original order.
    fuzz::require(joined == without(text, separators), "the pieces are not the text");
}

void checkTrim(const std::string& text) {
    std::string trimmed = text;
    core::trim(trimmed);
    if (!trimmed.empty()) {
        fuzz::require(!isWhiteSpace(trimmed.front()) && !isWhiteSpace(trimmed.back()),
                      "white space left at an end");
        std::size_t start = 0;
        while (isWhiteSpace(text[start])) ++start;
        // The trimmed text must be the text just after its leading white space.
        fuzz::require(text.compare(start, trimmed.size(), trimmed) == 0, "trim changed the middle");
    } else {
        fuzz::require(without(text, " \t\n\v\f\r").empty(), "trim dropped more than white space");
    }
}

// getIndex against a plain reading of the comma list.
void checkGetIndex(const std::string& list, const std::string& wanted) {
    // The expected index is computed on the trimmed list with untrimmed pieces, so in "a, b" the
    // second piece is " b".
    std::string whole = list;
    core::trim(whole);
    int expected = -1;
    std::size_t start = 0;
    for (int position = 0;; ++position) {
        const std::size_t comma = whole.find(',', start);
        // For the last piece, comma is npos, and substr with npos takes the rest of the list.
        if (whole.substr(start, comma == std::string::npos ? comma : comma - start) == wanted) {
            expected = position;
            break;
        }
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    fuzz::require(core::getIndex(list, wanted) == expected, "getIndex");
}

void checkEscape(const std::string& text) {
    const std::string escaped = core::escape(text);
    std::string back;
    for (std::size_t i = 0; i < escaped.size(); ++i) {
        // Every backslash or quote must begin a two-byte escape of a backslash or quote, and ++i
        // skips the escape so only the escaped byte is kept.
        if (escaped[i] == '\\' || escaped[i] == '\'') {
            fuzz::require(escaped[i] == '\\' && i + 1 < escaped.size() &&
                              (escaped[i + 1] == '\\' || escaped[i + 1] == '\''),
                          "an unescaped quote or backslash");
            ++i;
        }
        back += escaped[i];
    }
    fuzz::require(back == text, "escape lost bytes");
}

void checkUtf16(const std::string& text) {
    std::u16string units;
    // Pairs bytes big-endian into UTF-16 units, e.g. 0xD8 0x00 gives 0xD800; an odd last byte is
    // dropped.
    for (std::size_t i = 0; i + 1 < text.size(); i += 2)
        units += static_cast<char16_t>(static_cast<unsigned char>(text[i]) << 8 |
                                       static_cast<unsigned char>(text[i + 1]));
    const std::string utf8 = core::toUtf8(units);
    fuzz::require(core::isValidUtf8(utf8), "toUtf8 made malformed UTF-8");
    // One to three bytes per unit; a surrogate pair gives four bytes for two units, which still
    // fits.
    fuzz::require(utf8.size() >= units.size() && utf8.size() <= 3 * units.size(), "toUtf8 length");
}

// Stored text made well-formed: valid, unchanged when it was valid, and never
// shorter than it (a replaced byte becomes three).
void checkValidUtf8(const std::string& text) {
    const std::string valid = core::toValidUtf8(text);
    fuzz::require(core::isValidUtf8(valid), "toValidUtf8 made malformed UTF-8");
    if (core::isValidUtf8(text)) fuzz::require(valid == text, "toValidUtf8 changed valid text");
    fuzz::require(valid.size() >= text.size() && valid.size() <= 3 * text.size(),
                  "toValidUtf8 length");
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // An empty input has no separator byte, so there is nothing to test.
    if (size == 0) return 0;
    const char separator = static_cast<char>(data[0]);
    const std::string text = fuzz::bytes(data + 1, size - 1);

    checkPieces(core::explode(text, separator), text, std::string(1, separator));
    const std::string delimiters = std::string(1, separator) + ", ";
    try {
        checkPieces(core::split(text, delimiters), text, delimiters);
        // Reached only when split did not throw, which the check allows only for a non-empty text.
        fuzz::require(!text.empty(), "split of an empty text did not throw");
    } catch (const std::runtime_error&) {
        fuzz::require(text.empty(), "split threw for a text");
    }
    checkTrim(text);
    const std::vector<std::string> items = core::explode(text, ',');
    // Tests a present item, e.g. "a,b,c" gives items[1] = "b", or the empty string when explode
    // yields no pieces.
    checkGetIndex(text, items.empty() ? std::string() : items[items.size() / 2]);
    checkEscape(text);
    checkUtf16(text);
    checkValidUtf8(text);
    return 0;
}
