// The SSSE3 path: 16 bytes at a time.
//
// Deciphering takes 16 cipher bytes a step. Each byte's alphabet position comes
// from kPositionOffsets by its high nibble; the key's shifts for the 16 bytes are
// one load from KeyShifts; the position shifted back becomes a base64 digit (a..z
// and A..Z trade places, "+" and "/" were never shifted); the 16 digits pack into
// 12 bytes of text. A step in which some byte does not decode (outside both
// alphabets, or shifted back to the space) is left, with the rest of the text, to
// the scalar path, which stops at that byte exactly.
//
// Enciphering takes 12 bytes of text a step and splits them into 16 digits. The
// encoder reads bytes as signed: a second or third byte of 0x80 or above lowers
// the bits of the byte before it by one. Its top bit is bit 3 of the second digit
// (bit 1 of the third), so the borrow is taken from the digit itself. Each
// digit's character is then shifted forward by the key. The last, shorter group
// and the padding are the scalar path's.
#include "cipher_paths.h"

#ifdef EASYENCRYPT_VECTOR_PATHS

#include <immintrin.h>

#include "codec.h"
#include "vector_layout.h"

#define SSSE3 __attribute__((target("ssse3")))

namespace easyencrypt::detail {

namespace {
constexpr std::size_t kWidth = 16;

template <class Table>
SSSE3 inline __m128i table(const Table& t) {
    return _mm_load_si128(reinterpret_cast<const __m128i*>(t.data()));
}

SSSE3 inline __m128i load(const void* p) { return _mm_loadu_si128(static_cast<const __m128i*>(p)); }

SSSE3 inline __m128i select(__m128i mask, __m128i ifSet, __m128i otherwise) {
    return _mm_or_si128(_mm_and_si128(mask, ifSet), _mm_andnot_si128(mask, otherwise));
}

// The range index of positions or digits (see vector_layout.h).
SSSE3 inline __m128i rangeIndex(__m128i x) {
    return _mm_or_si128(_mm_subs_epu8(x, _mm_set1_epi8(51)),
                        _mm_and_si128(_mm_cmpgt_epi8(_mm_set1_epi8(26), x), _mm_set1_epi8(13)));
}

// Positions to digits and back.
SSSE3 inline __m128i swapLetterCases(__m128i x) {
    return _mm_add_epi8(x, _mm_shuffle_epi8(table(kSwapOffsets), rangeIndex(x)));
}

// (a + b) mod 63 for positions a and shifts b.
SSSE3 inline __m128i addMod63(__m128i a, __m128i b) {
    const __m128i sum = _mm_add_epi8(a, b);
    return _mm_min_epu8(sum, _mm_sub_epi8(sum, _mm_set1_epi8(63)));
}

// The digits of 16 cipher bytes shifted back by `back`; false when a byte does
// not decode.
SSSE3 inline bool shiftBackDigits(__m128i bytes, __m128i back, __m128i& digits) {
    const __m128i high = _mm_and_si128(_mm_srli_epi16(bytes, 4), _mm_set1_epi8(0x0F));
    const __m128i low = _mm_and_si128(bytes, _mm_set1_epi8(0x0F));
    const __m128i highBits = _mm_shuffle_epi8(table(kHighNibbleBits), high);
    const __m128i undecodable =
        _mm_and_si128(highBits, _mm_shuffle_epi8(table(kUndecodableByLowNibble), low));
    const __m128i position = _mm_add_epi8(bytes, _mm_shuffle_epi8(table(kPositionOffsets), high));
    const __m128i shifted = addMod63(position, back);
    const __m128i plusOrSlash = _mm_cmpgt_epi8(
        _mm_setzero_si128(), _mm_and_si128(highBits, _mm_shuffle_epi8(table(kPlusSlashBits), low)));
    digits = select(plusOrSlash, _mm_shuffle_epi8(table(kPlusSlashDigits), low),
                    swapLetterCases(shifted));
    // Bytes outside both alphabets, and the space (a digit of 128), end decoding.
    const __m128i stop = _mm_or_si128(_mm_adds_epu8(undecodable, _mm_set1_epi8(0x7F)), digits);
    return _mm_movemask_epi8(stop) == 0;
}

// 16 digits to 12 bytes (the last four bytes are zero).
SSSE3 inline __m128i packDigits(__m128i digits) {
    const __m128i pairs = _mm_maddubs_epi16(digits, _mm_set1_epi32(0x01400140));
    const __m128i triples = _mm_madd_epi16(pairs, _mm_set1_epi32(0x00011000));
    return _mm_shuffle_epi8(triples,
                            _mm_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1));
}

// The 16 digits of the first 12 bytes, with the signed-byte borrow.
SSSE3 inline __m128i splitDigits(__m128i bytes) {
    const __m128i in =
        _mm_shuffle_epi8(bytes, _mm_setr_epi8(1, 0, 2, 1, 4, 3, 5, 4, 7, 6, 8, 7, 10, 9, 11, 10));
    const __m128i first =
        _mm_mulhi_epu16(_mm_and_si128(in, _mm_set1_epi32(0x0FC0FC00)), _mm_set1_epi32(0x04000040));
    const __m128i second =
        _mm_mullo_epi16(_mm_and_si128(in, _mm_set1_epi32(0x003F03F0)), _mm_set1_epi32(0x01000010));
    const __m128i digits = _mm_or_si128(first, second);
    const __m128i borrow = _mm_and_si128(digits, _mm_set1_epi32(0x00020800));
    return _mm_and_si128(_mm_sub_epi8(digits, _mm_add_epi8(borrow, borrow)), _mm_set1_epi8(63));
}

// The characters of 16 digits shifted forward by `ahead`.
SSSE3 inline __m128i shiftedCharacters(__m128i digits, __m128i ahead) {
    const __m128i shifted = addMod63(swapLetterCases(digits), ahead);
    const __m128i chars =
        _mm_add_epi8(shifted, _mm_shuffle_epi8(table(kAsciiOffsets), rangeIndex(shifted)));
    const __m128i plusOrSlash = _mm_cmpgt_epi8(digits, _mm_set1_epi8(61));
    return select(plusOrSlash, _mm_shuffle_epi8(table(kPlusSlash), digits), chars);
}
}  // namespace

SSSE3 void encipherSsse3(const unsigned char* in, std::size_t n, const std::string& key,
                         char* out) {
    if (n < kWidth) return encipherScalar(in, n, key, 0, out);
    KeyShifts shifts(key, kForwardShifts, kWidth);
    std::size_t i = 0;
    for (; i + kWidth <= n; i += 12, out += kWidth) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                         shiftedCharacters(splitDigits(load(in + i)), load(shifts.current())));
        shifts.advance();
    }
    encipherScalar(in + i, n - i, key, shifts.position(), out);
}

SSSE3 std::size_t decipherSsse3(const unsigned char* in, std::size_t n, const std::string& key,
                                char* out) {
    if (n < kWidth) return decipherScalar(in, n, key, 0, out);
    KeyShifts shifts(key, kBackShifts, kWidth);
    std::size_t i = 0;
    char* o = out;
    for (; i + kWidth <= n; i += kWidth, o += 12) {
        __m128i digits;
        if (!shiftBackDigits(load(in + i), load(shifts.current()), digits)) break;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(o), packDigits(digits));
        shifts.advance();
    }
    return static_cast<std::size_t>(o - out) +
           decipherScalar(in + i, n - i, key, shifts.position(), o);
}

}  // namespace easyencrypt::detail

#endif
