// Case-insensitive substring search as the act search matches: letters A-Z
// fold to lower case, and for a deciphered act every byte from 0x80 up counts
// as "_", the way such text is shown (see reduceToAscii).
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace core {

class FoldedSearch {
public:
    // reduce: whether bytes from 0x80 up read as "_" in the searched texts.
    FoldedSearch(std::string_view value, bool reduce);

    // Whether text, folded byte by byte, contains the lowered value; the empty
    // value is found in every text.
    bool foundIn(std::string_view text) const;

private:
    bool matchesAt(const unsigned char* p) const;

    const std::array<unsigned char, 256>& fold_;
    bool reduce_;
    std::string needle_;
};

}  // namespace core
