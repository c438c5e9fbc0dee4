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
#include <vector>

#include "tables.h"

namespace easyencrypt::detail {

static_assert(AVAILABLE_CHARS == "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 ",
              "the vector paths are written for this alphabet order");

// The shift of each key byte (0..62, forward or back), repeated so that the
// shifts of any `width` consecutive text bytes are one unaligned load starting at
// the key position of the first of them. An empty key acts as one byte outside
// the alphabet, as in KeySlots.
class KeyShifts {
public:
    enum Direction { forward, back };

    KeyShifts(const std::string& key, Direction direction, std::size_t width) {
        period_ = key.empty() ? 1 : key.size();
        step_ = width % period_;
        const std::size_t count = period_ + width;
        if (count > sizeof inline_) {
            heap_.resize(count);
            shifts_ = heap_.data();
        }
        for (std::size_t i = 0, k = 0; i < count; ++i, k = k + 1 == period_ ? 0 : k + 1) {
            const int position = key.empty() ? -1 : kPositions[static_cast<unsigned char>(key[k])];
            const int ahead = (position + kAlphabetSize) % kAlphabetSize;
            shifts_[i] = static_cast<std::uint8_t>(
                direction == forward ? ahead : (kAlphabetSize - ahead) % kAlphabetSize);
        }
    }
    KeyShifts(const KeyShifts&) = delete;
    KeyShifts& operator=(const KeyShifts&) = delete;

    // The shifts of the next `width` text bytes.
    const std::uint8_t* current() const { return shifts_ + at_; }
    // The key position of the next text byte.
    std::size_t position() const { return at_; }
    void advance() {
        at_ += step_;
        if (at_ >= period_) at_ -= period_;
    }

private:
    std::uint8_t inline_[160];
    std::vector<std::uint8_t> heap_;
    std::uint8_t* shifts_ = inline_;
    std::size_t period_ = 1;
    std::size_t step_ = 0;
    std::size_t at_ = 0;
};

using Nibbles = std::array<std::uint8_t, 16>;
using SignedNibbles = std::array<std::int8_t, 16>;

// A byte that can decode once shifted back: in the alphabet, or "+" or "/".
constexpr bool decodable(int c) { return kPositions[c] >= 0 || c == '+' || c == '/'; }

// Bytes outside the decodable ones by their nibbles: a bit per high nibble 2..7
// and one for all others, set in the low nibble's entry where that pair is not
// decodable. A byte is not decodable when the two entries share a bit.
constexpr std::uint8_t highNibbleBit(int high) {
    return static_cast<std::uint8_t>(high >= 2 && high <= 7 ? 1 << (high - 2) : 0x40);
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

// Added to a position to give its byte, by a range index: 13 for 0..25, 0 for
// 26..51, position - 51 for the digits and the space (see asciiIndex in the paths).
alignas(16) inline constexpr SignedNibbles kAsciiOffsets = {
    'A' - 26, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52,
    '0' - 52, '0' - 52, '0' - 52, ' ' - 62, 0,        'a',      0,        0};

// The characters of the base64 digits 62 and 63, by their low nibble.
alignas(16) inline constexpr Nibbles kPlusSlash = {0, 0, 0, 0, 0, 0, 0,   0,
                                                   0, 0, 0, 0, 0, 0, '+', '/'};

}  // namespace easyencrypt::detail
