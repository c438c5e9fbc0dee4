// What the SSSE3 and AVX2 paths share: the key's shifts laid out for vector loads
// and the 16-byte lookup tables of the nibble and range tricks. Both paths work
// on the positions of this alphabet order:
//   a..z -> 0..25, A..Z -> 26..51, 0..9 -> 52..61, space -> 62,
// and on the base64 digits A..Z -> 0..25, a..z -> 26..51, 0..9 -> 52..61, + -> 62,
// / -> 63. Between the two numberings a..z and A..Z trade places (+-26), the
// digits keep their number.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "codec.h"

namespace easyencrypt::detail {

static_assert(AVAILABLE_CHARS == "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 ",
              "the vector paths are written for this alphabet order");

// The shift of every byte as a key byte, forward or back (0..62).
constexpr ByteTable makeShifts(bool forward) {
    ByteTable t{};
    for (int c = 0; c < 256; ++c) {
        const int ahead = (kPositions[c] + kAlphabetSize) % kAlphabetSize;
        t[c] = static_cast<std::uint8_t>(forward ? ahead : (kAlphabetSize - ahead) % kAlphabetSize);
    }
    return t;
}
inline constexpr ByteTable kForwardShifts = makeShifts(true);
inline constexpr ByteTable kBackShifts = makeShifts(false);

// The shifts of the key's bytes, laid out once per call so that the shifts of
// any `width` consecutive text bytes are one unaligned load starting at the key
// position of the first of them.
class KeyShifts {
public:
    KeyShifts(const std::string& key, const ByteTable& shiftOf, std::size_t width)
        : period_(key.empty() ? 1 : key.size()),
          step_(width % period_),
          shifts_(key, shiftOf, period_ + width) {}

    // The shifts of the next `width` text bytes.
    const std::uint8_t* current() const { return shifts_.data() + at_; }
    // The key position of the next text byte.
    std::size_t position() const { return at_; }
    void advance() {
        at_ += step_;
        if (at_ >= period_) at_ -= period_;
    }

private:
    std::size_t period_;
    std::size_t step_;
    RepeatedKey shifts_;
    std::size_t at_ = 0;
};

using Nibbles = std::array<std::uint8_t, 16>;
using SignedNibbles = std::array<std::int8_t, 16>;

// A byte that can decode once shifted back: in the alphabet, or "+" or "/".
constexpr bool decodable(int c) { return kPositions[c] >= 0 || c == '+' || c == '/'; }

// Bytes outside the decodable ones by their nibbles: a bit per high nibble 2..7
// and one for all others, set in the low nibble's entry where that pair is not
// decodable. A byte is not decodable when the two entries share a bit. The high
// nibble 2 has the top bit, so that "+" and "/" are found the same way.
constexpr std::uint8_t highNibbleBit(int high) {
    return static_cast<std::uint8_t>(high == 2                ? 0x80
                                     : high >= 3 && high <= 7 ? 1 << (high - 3)
                                                              : 0x40);
}
constexpr Nibbles makeHighNibbleBits() {
    Nibbles t{};
    for (int high = 0; high < 16; ++high) t[high] = highNibbleBit(high);
    return t;
}
constexpr Nibbles makeUndecodableByLowNibble() {
    Nibbles t{};
    for (int low = 0; low < 16; ++low)
        for (int high = 0; high < 16; ++high)
            if (!decodable(high * 16 + low)) t[low] |= highNibbleBit(high);
    return t;
}
alignas(16) inline constexpr Nibbles kHighNibbleBits = makeHighNibbleBits();
alignas(16) inline constexpr Nibbles kUndecodableByLowNibble = makeUndecodableByLowNibble();

// Added to a byte of the alphabet, by its high nibble, to give its position.
alignas(16) inline constexpr SignedNibbles kPositionOffsets = {
    0, 0, 62 - ' ', 52 - '0', 26 - 'A', 26 - 'A', 0 - 'a', 0 - 'a', 0, 0, 0, 0, 0, 0, 0, 0};

// Positions and digits are looked up by a range index: 13 for 0..25, 0 for
// 26..51, the number less 51 for 52..63 (see rangeIndex in the paths).
//
// Added to a position to give its byte.
alignas(16) inline constexpr SignedNibbles kAsciiOffsets = {
    'A' - 26, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52,
    '0' - 52, '0' - 52, '0' - 52, ' ' - 62, 0,        'a',      0,        0};
// Added to a position to give its digit, and to a digit to give its position:
// a..z and A..Z trade places, the digits keep their number. The space (62) gets
// 128, a digit that does not decode.
alignas(16) inline constexpr SignedNibbles kSwapOffsets = {-26, 0, 0, 0,  0, 0,  0, 0,
                                                           0,   0, 0, 66, 0, 26, 0, 0};

// "+" and "/" by their low nibble: the top bit, shared with the high nibble 2,
// and the digits 62 and 63.
alignas(16) inline constexpr Nibbles kPlusSlashBits = {0, 0, 0, 0,    0, 0, 0, 0,
                                                       0, 0, 0, 0x80, 0, 0, 0, 0x80};
alignas(16) inline constexpr Nibbles kPlusSlashDigits = {0, 0, 0, 0,  0, 0, 0, 0,
                                                         0, 0, 0, 62, 0, 0, 0, 63};

// The characters of the base64 digits 62 and 63, by their low nibble.
alignas(16) inline constexpr Nibbles kPlusSlash = {0, 0, 0, 0, 0, 0, 0,   0,
                                                   0, 0, 0, 0, 0, 0, '+', '/'};

}  // namespace easyencrypt::detail
