// The cipher written out step by step, with a searched alphabet and a wrapping
// signed accumulator: every implementation must agree with it on any input. Also
// the random texts and keys the cipher tests feed it.
#pragma once

#include <cstdint>
#include <random>
#include <string>

#include "include/byte_constants.h"

namespace reference {
// The standard base64 alphabet; decode stops at the first character not found here, so '=' and any
// other byte end its input.
inline const std::string kB64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Each byte joins the accumulator sign-extended, so a byte of 0x80 or above takes one from the
// bits before it. For C3 A9 the accumulator goes 0xFFFFFFC3, then 0xFFFFC2A9, giving "wqk=", which
// decodes as C2 A9. The arithmetic runs in unsigned 32 bits so the overflow wraps.
inline std::string encode(const std::string& in) {
    std::string out;
    std::int32_t acc = 0;
    // Counts the bits held below the next six to emit: after one byte it is 2, so one character
    // comes from the top six bits.
    int bits = -6;
    for (unsigned char byte : in) {
        const int signedByte = static_cast<std::int8_t>(byte);
        acc = static_cast<std::int32_t>(static_cast<std::uint32_t>(acc) * 256u +
                                        static_cast<std::uint32_t>(signedByte));
        bits += 8;
        while (bits >= 0) {
            out += kB64[(acc >> bits) & 63];
            bits -= 6;
        }
    }
    // The two or four bits left over are filled out with zero bits to make one last character
    // before the padding.
    if (bits > -6) {
        const auto shifted = static_cast<std::int32_t>(static_cast<std::uint32_t>(acc) * 256u);
        out += kB64[(shifted >> (bits + 8)) & 63];
    }
    while (out.size() % 4 != 0) out += '=';
    return out;
}

// Only the low eight bits of each step are kept, and bits that do not complete a byte are dropped,
// so "T" gives "".
inline std::string decode(const std::string& in) {
    std::string out;
    std::uint32_t acc = 0;
    int bits = -8;
    for (char c : in) {
        const auto at = kB64.find(c);
        if (at == std::string::npos) break;
        acc = (acc << 6) + static_cast<std::uint32_t>(at);
        bits += 6;
        if (bits >= 0) {
            out += static_cast<char>((acc >> bits) & 0xFF);
            bits -= 8;
        }
    }
    return out;
}

inline int position(char c) {
    const auto at = AVAILABLE_CHARS.find(c);
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

// Characters outside the alphabet are copied but still use up key position i. A key byte outside
// the alphabet, or an empty key, counts as -1. The double modulo keeps the index in 0..62: p 0, k
// -1 gives 62.
inline std::string shift(const std::string& text, const std::string& key, int sign) {
    std::string out = text;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const int p = position(text[i]);
        if (p < 0) continue;
        const int k = key.empty() ? -1 : position(key[i % key.size()]);
        out[i] = AVAILABLE_CHARS[((p + sign * k) % 63 + 63) % 63];
    }
    return out;
}

inline std::string encrypt(const std::string& msg, const std::string& key) {
    return shift(encode(msg), key, 1);
}
// Undoes encrypt in reverse order: shift back first, then decode.
inline std::string decrypt(const std::string& msg, const std::string& key) {
    return decode(shift(msg, key, -1));
}
}  // namespace reference

// The length is 0 to maxLength inclusive, so empty texts occur.
inline std::string randomText(std::mt19937& rng, std::size_t maxLength, int lowest, int highest) {
    std::uniform_int_distribution<std::size_t> length(0, maxLength);
    std::uniform_int_distribution<int> byte(lowest, highest);
    std::string s(length(rng), '\0');
    for (char& c : s) c = static_cast<char>(byte(rng));
    return s;
}

// Up to 12 bytes and possibly empty; with onlyAlphabet each byte is mapped into the alphabet by
// taking it modulo 63.
inline std::string randomKey(std::mt19937& rng, bool onlyAlphabet) {
    std::string key = randomText(rng, 12, 0, 255);
    if (onlyAlphabet)
        for (char& c : key) c = AVAILABLE_CHARS[static_cast<unsigned char>(c) % 63];
    return key;
}
