// The portable path: both directions in one pass with the fused tables, with no
// intermediate base64 text and no extended key.
#include "cipher_paths.h"
#include "codec.h"

namespace easyencrypt::detail {

namespace {
// Writes each base64 digit as its character shifted forward by the key.
struct EncipherSink {
    char* out;
    KeySlots slots;
    void put4(const unsigned* d) {
        const std::uint8_t* s = slots.next4();
        for (int k = 0; k < 4; ++k) out[k] = kEncodeShift[s[k]][d[k]];
        out += 4;
    }
    void put(int v) {
        const std::uint8_t slot = slots.next();  // "=" uses up its key byte too
        *out++ = v < 0 ? '=' : kEncodeShift[slot][v];
    }
};

// Reads each cipher byte as the base64 digit it becomes when shifted back.
struct DecipherSource {
    const unsigned char* in;
    KeySlots slots;
    void next4(std::uint32_t* v) {
        const std::uint8_t* s = slots.next4();
        for (int k = 0; k < 4; ++k) v[k] = kShiftBackDecode[s[k]][in[k]];
        in += 4;
    }
    std::uint32_t next() { return kShiftBackDecode[slots.next()][*in++]; }
};
}  // namespace

void encipherScalar(const unsigned char* in, std::size_t n, const std::string& key,
                    std::size_t keyStart, char* out) {
    EncipherSink sink{out, KeySlots(key, keyStart)};
    encodeBase64(in, n, sink);
}

std::size_t decipherScalar(const unsigned char* in, std::size_t n, const std::string& key,
                           std::size_t keyStart, char* out) {
    DecipherSource source{in, KeySlots(key, keyStart)};
    return decodeBase64(n, source, out);
}

}  // namespace easyencrypt::detail
