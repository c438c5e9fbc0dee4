// Both directions run in one pass with the fused tables: no intermediate base64
// text and no extended key is built.
#include "encrypt.h"

#include "codec.h"

namespace easyencrypt {

namespace {
// Writes each base64 digit as its character shifted forward by the key.
struct EncipherSink {
    char* out;
    detail::KeySlots slots;
    void put4(const unsigned* d) {
        const std::uint8_t* s = slots.next4();
        for (int k = 0; k < 4; ++k) out[k] = detail::kEncodeShift[s[k]][d[k]];
        out += 4;
    }
    void put(int v) {
        const std::uint8_t slot = slots.next();  // "=" uses up its key byte too
        *out++ = v < 0 ? '=' : detail::kEncodeShift[slot][v];
    }
};

// Reads each cipher byte as the base64 digit it becomes when shifted back.
struct DecipherSource {
    const unsigned char* in;
    detail::KeySlots slots;
    void next4(std::uint32_t* v) {
        const std::uint8_t* s = slots.next4();
        for (int k = 0; k < 4; ++k) v[k] = detail::kShiftBackDecode[s[k]][in[k]];
        in += 4;
    }
    std::uint32_t next() { return detail::kShiftBackDecode[slots.next()][*in++]; }
};
}  // namespace

std::string encrypt(std::string_view msg, const std::string& key) {
    std::string out(detail::encodedLength(msg.size()), '\0');
    EncipherSink sink{out.data(), detail::KeySlots(key)};
    detail::encodeBase64(reinterpret_cast<const unsigned char*>(msg.data()), msg.size(), sink);
    return out;
}

std::string decrypt(std::string_view encrypted_msg, const std::string& key) {
    std::string out(detail::maxDecodedLength(encrypted_msg.size()), '\0');
    DecipherSource source{reinterpret_cast<const unsigned char*>(encrypted_msg.data()),
                          detail::KeySlots(key)};
    out.resize(detail::decodeBase64(encrypted_msg.size(), source, out.data()));
    return out;
}

}  // namespace easyencrypt
