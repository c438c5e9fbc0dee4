// Lookup tables shared by the base64 codec and the Vigenère shift. Everything is
// computed at compile time from the two alphabets.
#pragma once

#include <array>
#include <cstdint>

#include "include/byte_constants.h"

namespace easyencrypt::detail {

inline constexpr char kBase64Chars[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Marks a byte outside the base64 alphabet in the decode tables.
inline constexpr std::uint8_t kInvalid = 0x80;

constexpr std::array<std::int8_t, 256> makePositions() {
    std::array<std::int8_t, 256> pos{};
    for (auto& p : pos) p = -1;
    for (std::size_t i = 0; i < AVAILABLE_CHARS.size(); ++i)
        pos[static_cast<unsigned char>(AVAILABLE_CHARS[i])] = static_cast<std::int8_t>(i);
    return pos;
}
// Position of every byte in AVAILABLE_CHARS, -1 when absent.
inline constexpr std::array<std::int8_t, 256> kPositions = makePositions();

inline constexpr int kAlphabetSize = 63;
static_assert(AVAILABLE_CHARS.size() == kAlphabetSize);

// A key byte is reduced to its "slot": its position plus one, so that the
// positions -1..62 become the row numbers 0..63 of the fused tables.
constexpr std::uint8_t keySlot(unsigned char keyByte) {
    return static_cast<std::uint8_t>(kPositions[keyByte] + 1);
}

using ByteTable = std::array<std::uint8_t, 256>;

constexpr ByteTable makeKeySlots() {
    ByteTable t{};
    for (int c = 0; c < 256; ++c) t[c] = keySlot(static_cast<unsigned char>(c));
    return t;
}
// The slot of every byte as a key byte.
inline constexpr ByteTable kKeySlots = makeKeySlots();

// The byte c shifted forward (sign 1) or back (sign -1) by the key position slot-1.
constexpr unsigned char shifted(unsigned char c, int slot, int sign) {
    const int p = kPositions[c];
    if (p < 0) return c;
    const int moved = ((p + sign * (slot - 1)) % kAlphabetSize + kAlphabetSize) % kAlphabetSize;
    return static_cast<unsigned char>(AVAILABLE_CHARS[moved]);
}

constexpr std::array<std::uint8_t, 256> makeBase64Values() {
    std::array<std::uint8_t, 256> v{};
    for (auto& x : v) x = kInvalid;
    for (int i = 0; i < 64; ++i) v[static_cast<unsigned char>(kBase64Chars[i])] = i;
    return v;
}
// Value of every byte as a base64 digit, kInvalid outside the alphabet.
inline constexpr std::array<std::uint8_t, 256> kBase64Values = makeBase64Values();

using DecodeTable = std::array<std::array<std::uint8_t, 256>, 64>;
constexpr DecodeTable makeShiftBackDecode() {
    DecodeTable t{};
    for (int slot = 0; slot < 64; ++slot)
        for (int c = 0; c < 256; ++c)
            t[slot][c] = kBase64Values[shifted(static_cast<unsigned char>(c), slot, -1)];
    return t;
}
// [key slot][cipher byte] -> base64 value of the byte shifted back, or kInvalid.
inline constexpr DecodeTable kShiftBackDecode = makeShiftBackDecode();

using EncodeTable = std::array<std::array<char, 64>, 64>;
constexpr EncodeTable makeEncodeShift() {
    EncodeTable t{};
    for (int slot = 0; slot < 64; ++slot)
        for (int v = 0; v < 64; ++v)
            t[slot][v] =
                static_cast<char>(shifted(static_cast<unsigned char>(kBase64Chars[v]), slot, 1));
    return t;
}
// [key slot][base64 value] -> the base64 character shifted forward.
inline constexpr EncodeTable kEncodeShift = makeEncodeShift();

}  // namespace easyencrypt::detail
