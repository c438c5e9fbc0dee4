// The base64 group logic, written once and shared by base64_encode/base64_decode
// and by the fused encrypt/decrypt, which only differ in how a digit is mapped
// to or from a byte of text.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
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

// The values of a key's bytes in a table, repeated over `count` text positions
// from the key's first byte; an empty key counts as a NUL byte, which is outside
// the alphabet. A text is mostly deciphered under the key of the text before it
// (a tree's labels, a search's titles), so each thread keeps the last layout of
// every table and lays a key out again only when the key or the count changes.
// A call uses each table for one layout at a time, which is what keeps a layout
// in place while it is read.
class RepeatedKey {
public:
    RepeatedKey(const std::string& key, const ByteTable& valueOf, std::size_t count)
        : values_(layoutOf(key, valueOf, count)) {}
    RepeatedKey(const RepeatedKey&) = delete;
    RepeatedKey& operator=(const RepeatedKey&) = delete;

    const std::uint8_t* data() const { return values_; }

private:
    struct Layout {
        const ByteTable* table = nullptr;
        std::string key;
        std::vector<std::uint8_t> values;
    };

    static const std::uint8_t* layoutOf(const std::string& key, const ByteTable& valueOf,
                                        std::size_t count) {
        // One per table: the cipher has three (key slots, shifts forward and back).
        thread_local Layout layouts[3];
        Layout* layout = layouts;
        while (layout + 1 != std::end(layouts) && layout->table != nullptr &&
               layout->table != &valueOf)
            ++layout;
        if (layout->table == &valueOf && layout->values.size() == count && layout->key == key)
            return layout->values.data();
        layout->table = &valueOf;
        layout->key = key;
        layout->values.resize(count);
        std::uint8_t* values = layout->values.data();
        const std::size_t size = std::min(key.empty() ? 1 : key.size(), count);
        for (std::size_t i = 0; i < size; ++i)
            values[i] = valueOf[key.empty() ? 0 : static_cast<unsigned char>(key[i])];
        for (std::size_t i = size; i < count; ++i) values[i] = values[i - size];
        return values;
    }

    const std::uint8_t* values_;
};

// The key's slots as the text advances, one slot per text byte, laid out so that
// four consecutive ones can always be read without wrapping. The first text byte
// takes the key byte at start (counted modulo the key's size).
class KeySlots {
public:
    explicit KeySlots(const std::string& key, std::size_t start = 0)
        : period_(periodOf(key.empty() ? 1 : key.size())),
          slots_(key, kKeySlots, period_ + 3),
          at_(start % (key.empty() ? 1 : key.size())) {}

    // The slots of the next four text bytes.
    const std::uint8_t* next4() {
        const std::uint8_t* four = slots_.data() + at_;
        at_ += 4;
        if (at_ >= period_) at_ -= period_;
        return four;
    }
    std::uint8_t next() {
        const std::uint8_t slot = slots_.data()[at_];
        if (++at_ == period_) at_ = 0;
        return slot;
    }

private:
    // The smallest multiple of the key's size that is at least four.
    static std::size_t periodOf(std::size_t size) { return (3 / size + 1) * size; }

    std::size_t period_;
    RepeatedKey slots_;
    std::size_t at_;
};

}  // namespace easyencrypt::detail
