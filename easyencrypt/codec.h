// The base64 group logic, written once and shared by base64_encode/base64_decode
// and by the fused encrypt/decrypt, which only differ in how a digit is mapped
// to or from a byte of text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tables.h"

namespace easyencrypt::detail {

// Encodes n bytes, reading every input byte as a signed 8-bit number: a second or
// third byte of 0x80 or above borrows one from the bits of the byte before it.
// sink.put4(d) receives the four 6-bit digits of each full group of three bytes,
// sink.put(v) the digits of the last, shorter group in order and -1 for each "="
// of the padding.
template <class Sink>
inline void encodeBase64(const unsigned char* in, std::size_t n, Sink& sink) {
    std::size_t i = 0;
    for (; i + 3 <= n; i += 3) {
        const unsigned b0 = in[i], b1 = in[i + 1], b2 = in[i + 2];
        const unsigned borrow1 = b1 >> 7, borrow2 = b2 >> 7;
        const unsigned digits[4] = {b0 >> 2, (((b0 - borrow1) & 3u) << 4) | (b1 >> 4),
                                    (((b1 - borrow2) & 15u) << 2) | (b2 >> 6), b2 & 63u};
        sink.put4(digits);
    }
    auto emit = [&sink](int v) { sink.put(v); };
    const std::size_t rest = n - i;
    if (rest == 1) {
        const unsigned b0 = in[i];
        emit(static_cast<int>(b0 >> 2));
        emit(static_cast<int>((b0 & 3u) << 4));
        emit(-1);
        emit(-1);
    } else if (rest == 2) {
        const unsigned b0 = in[i], b1 = in[i + 1];
        emit(static_cast<int>(b0 >> 2));
        emit(static_cast<int>((((b0 - (b1 >> 7)) & 3u) << 4) | (b1 >> 4)));
        emit(static_cast<int>((b1 & 15u) << 2));
        emit(-1);
    }
}

inline constexpr std::size_t encodedLength(std::size_t n) { return (n + 2) / 3 * 4; }
inline constexpr std::size_t maxDecodedLength(std::size_t n) { return n / 4 * 3 + 3; }

// Decodes n digits read from source: source.next() yields the value of the next
// input byte (0..63) or a value with kInvalid set, source.next4(v) the values of
// the next four. Decoding stops at the first invalid byte and drops the bits that
// do not complete a byte. Returns the number of bytes written to out.
template <class Source>
inline std::size_t decodeBase64(std::size_t n, Source& source, char* out) {
    char* o = out;
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        std::uint32_t v4[4];
        source.next4(v4);
        const std::uint32_t a = v4[0], b = v4[1], c = v4[2], d = v4[3];
        if ((a | b | c | d) & kInvalid) {
            if ((a | b) & kInvalid) return static_cast<std::size_t>(o - out);
            *o++ = static_cast<char>((a << 2) | (b >> 4));
            if (c & kInvalid) return static_cast<std::size_t>(o - out);
            *o++ = static_cast<char>((b << 4) | (c >> 2));
            return static_cast<std::size_t>(o - out);
        }
        const std::uint32_t v = (a << 18) | (b << 12) | (c << 6) | d;
        o[0] = static_cast<char>(v >> 16);
        o[1] = static_cast<char>(v >> 8);
        o[2] = static_cast<char>(v);
        o += 3;
    }
    const std::size_t rest = n - i;
    if (rest >= 2) {
        const std::uint32_t a = source.next(), b = source.next();
        if (!((a | b) & kInvalid)) {
            *o++ = static_cast<char>((a << 2) | (b >> 4));
            if (rest == 3) {
                const std::uint32_t c = source.next();
                if (!(c & kInvalid)) *o++ = static_cast<char>((b << 4) | (c >> 2));
            }
        }
    }
    return static_cast<std::size_t>(o - out);
}

// The key's slots, repeated as the text advances: one slot per text byte; an
// empty key acts as a key made of one byte outside the alphabet. The slots are
// laid out so that four consecutive ones can always be read without wrapping.
// The first text byte takes the key byte at start (counted modulo the key's size).
class KeySlots {
public:
    explicit KeySlots(const std::string& key, std::size_t start = 0) {
        const std::size_t size = key.empty() ? 1 : key.size();
        period_ = size;
        while (period_ < 4) period_ += size;
        const std::size_t count = period_ + 3;
        if (count > sizeof inline_) {
            heap_.resize(count);
            slots_ = heap_.data();
        }
        for (std::size_t i = 0, k = 0; i < count; ++i, k = k + 1 == size ? 0 : k + 1)
            slots_[i] = key.empty() ? 0 : keySlot(static_cast<unsigned char>(key[k]));
        at_ = start % size;
    }
    KeySlots(const KeySlots&) = delete;
    KeySlots& operator=(const KeySlots&) = delete;

    // The slots of the next four text bytes.
    const std::uint8_t* next4() {
        const std::uint8_t* four = slots_ + at_;
        at_ += 4;
        if (at_ >= period_) at_ -= period_;
        return four;
    }
    std::uint8_t next() {
        const std::uint8_t slot = slots_[at_];
        if (++at_ == period_) at_ = 0;
        return slot;
    }

private:
    // Keys are short: their slots live in the object unless they are long.
    std::uint8_t inline_[96];
    std::vector<std::uint8_t> heap_;
    std::uint8_t* slots_ = inline_;
    std::size_t period_ = 0;
    std::size_t at_ = 0;
};

}  // namespace easyencrypt::detail
