// The AVX2 path: 32 bytes at a time, the steps of the SSSE3 path (see there) on
// two 16-byte lanes. Deciphering packs each lane's 16 digits into 12 bytes and
// moves the two 12-byte runs together; enciphering loads the two lanes' 12 bytes
// of text from two places 12 bytes apart.
#include "cipher_paths.h"

#ifdef EASYENCRYPT_VECTOR_PATHS

#include <immintrin.h>

#include <cstring>

#include "codec.h"
#include "vector_layout.h"

#define AVX2 __attribute__((target("avx2")))

namespace easyencrypt::detail {

namespace {
constexpr std::size_t kWidth = 32;
// Enciphering reads two 16-byte lanes, 12 bytes apart, and uses 24 of the bytes.
constexpr std::size_t kTextStep = 24;
constexpr std::size_t kTextRead = 12 + 16;

template <class Table>
AVX2 inline __m256i table(const Table& t) {
    return _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(t.data())));
}

AVX2 inline __m256i load(const void* p) {
    return _mm256_loadu_si256(static_cast<const __m256i*>(p));
}

// The range index of positions or digits (see vector_layout.h).
AVX2 inline __m256i rangeIndex(__m256i x) {
    return _mm256_or_si256(
        _mm256_subs_epu8(x, _mm256_set1_epi8(51)),
        _mm256_and_si256(_mm256_cmpgt_epi8(_mm256_set1_epi8(26), x), _mm256_set1_epi8(13)));
}

// Positions to digits and back.
AVX2 inline __m256i swapLetterCases(__m256i x) {
    return _mm256_add_epi8(x, _mm256_shuffle_epi8(table(kSwapOffsets), rangeIndex(x)));
}

// (a + b) mod 63 for positions a and shifts b.
AVX2 inline __m256i addMod63(__m256i a, __m256i b) {
    const __m256i sum = _mm256_add_epi8(a, b);
    return _mm256_min_epu8(sum, _mm256_sub_epi8(sum, _mm256_set1_epi8(63)));
}

// The digits of 32 cipher bytes shifted back by `back`; returns a bit for each
// byte that does not decode.
AVX2 inline unsigned shiftBackDigits(__m256i bytes, __m256i back, __m256i& digits) {
    const __m256i high = _mm256_and_si256(_mm256_srli_epi16(bytes, 4), _mm256_set1_epi8(0x0F));
    const __m256i low = _mm256_and_si256(bytes, _mm256_set1_epi8(0x0F));
    const __m256i highBits = _mm256_shuffle_epi8(table(kHighNibbleBits), high);
    const __m256i undecodable =
        _mm256_and_si256(highBits, _mm256_shuffle_epi8(table(kUndecodableByLowNibble), low));
    const __m256i position =
        _mm256_add_epi8(bytes, _mm256_shuffle_epi8(table(kPositionOffsets), high));
    const __m256i shifted = addMod63(position, back);
    const __m256i plusOrSlash =
        _mm256_and_si256(highBits, _mm256_shuffle_epi8(table(kPlusSlashBits), low));
    digits = _mm256_blendv_epi8(swapLetterCases(shifted),
                                _mm256_shuffle_epi8(table(kPlusSlashDigits), low), plusOrSlash);
    // Bytes outside both alphabets, and the space (a digit of 128), end decoding.
    const __m256i stop =
        _mm256_or_si256(_mm256_adds_epu8(undecodable, _mm256_set1_epi8(0x7F)), digits);
    return static_cast<unsigned>(_mm256_movemask_epi8(stop));
}

// 32 digits to 24 bytes (the last eight bytes are zero).
AVX2 inline __m256i packDigits(__m256i digits) {
    const __m256i pairs = _mm256_maddubs_epi16(digits, _mm256_set1_epi32(0x01400140));
    const __m256i triples = _mm256_madd_epi16(pairs, _mm256_set1_epi32(0x00011000));
    const __m256i lanes = _mm256_shuffle_epi8(
        triples, _mm256_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1,  //
                                  2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1));
    return _mm256_permutevar8x32_epi32(lanes, _mm256_setr_epi32(0, 1, 2, 4, 5, 6, 3, 7));
}

// Writes the bytes of the digits before the first stop (a set bit of stops) to
// o, 32 bytes in all, and returns how many of them count: three for each full
// group of four, and for a group cut short the bytes its first two or three
// digits complete.
AVX2 inline std::size_t storeUpToStop(__m256i digits, unsigned stops, char* o) {
    // Digits past the stop are cleared to six bits so that they cannot carry into
    // the bytes before it.
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(o),
                        packDigits(_mm256_and_si256(digits, _mm256_set1_epi8(63))));
    const unsigned valid = static_cast<unsigned>(__builtin_ctz(stops));
    const unsigned cut = valid % 4;
    return valid / 4 * 3 + (cut >= 2 ? cut - 1 : 0);
}

// The 32 digits of the first 12 bytes of each lane, with the signed-byte borrow.
AVX2 inline __m256i splitDigits(__m256i bytes) {
    const __m256i in = _mm256_shuffle_epi8(
        bytes, _mm256_setr_epi8(1, 0, 2, 1, 4, 3, 5, 4, 7, 6, 8, 7, 10, 9, 11, 10,  //
                                1, 0, 2, 1, 4, 3, 5, 4, 7, 6, 8, 7, 10, 9, 11, 10));
    const __m256i first = _mm256_mulhi_epu16(_mm256_and_si256(in, _mm256_set1_epi32(0x0FC0FC00)),
                                             _mm256_set1_epi32(0x04000040));
    const __m256i second = _mm256_mullo_epi16(_mm256_and_si256(in, _mm256_set1_epi32(0x003F03F0)),
                                              _mm256_set1_epi32(0x01000010));
    const __m256i digits = _mm256_or_si256(first, second);
    const __m256i borrow = _mm256_and_si256(digits, _mm256_set1_epi32(0x00020800));
    return _mm256_and_si256(_mm256_sub_epi8(digits, _mm256_add_epi8(borrow, borrow)),
                            _mm256_set1_epi8(63));
}

// The characters of 32 digits shifted forward by `ahead`.
AVX2 inline __m256i shiftedCharacters(__m256i digits, __m256i ahead) {
    const __m256i shifted = addMod63(swapLetterCases(digits), ahead);
    const __m256i chars =
        _mm256_add_epi8(shifted, _mm256_shuffle_epi8(table(kAsciiOffsets), rangeIndex(shifted)));
    const __m256i plusOrSlash = _mm256_cmpgt_epi8(digits, _mm256_set1_epi8(61));
    return _mm256_blendv_epi8(chars, _mm256_shuffle_epi8(table(kPlusSlash), digits), plusOrSlash);
}
}  // namespace

AVX2 void encipherAvx2(const unsigned char* in, std::size_t n, const std::string& key, char* out) {
    if (n < kTextRead) return encipherScalar(in, n, key, 0, out);
    KeyShifts shifts(key, kForwardShifts, kWidth);
    std::size_t i = 0;
    for (; i + kTextRead <= n; i += kTextStep, out += kWidth) {
        const __m256i bytes = _mm256_inserti128_si256(
            _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i))),
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i + 12)), 1);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out),
                            shiftedCharacters(splitDigits(bytes), load(shifts.current())));
        shifts.advance();
    }
    encipherScalar(in + i, n - i, key, shifts.position(), out);
}

AVX2 std::size_t decipherAvx2(const unsigned char* in, std::size_t n, const std::string& key,
                              char* out) {
    KeyShifts shifts(key, kBackShifts, kWidth);
    std::size_t i = 0;
    char* o = out;
    __m256i digits;
    for (; i + kWidth <= n; i += kWidth, o += 24) {
        const unsigned stops = shiftBackDigits(load(in + i), load(shifts.current()), digits);
        if (stops != 0) return static_cast<std::size_t>(o - out) + storeUpToStop(digits, stops, o);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(o), packDigits(digits));
        shifts.advance();
    }
    if (i == n) return static_cast<std::size_t>(o - out);
    // The rest, followed by NUL bytes, which do not decode: the end of the text
    // stops decoding as a stop byte would.
    alignas(32) unsigned char rest[kWidth] = {};
    std::memcpy(rest, in + i, n - i);
    const unsigned stops = shiftBackDigits(load(rest), load(shifts.current()), digits);
    return static_cast<std::size_t>(o - out) + storeUpToStop(digits, stops, o);
}

}  // namespace easyencrypt::detail

#endif
