/*
 * Plain base64 over the shared codec: encodeBase64 and decodeBase64 drive these sink and source
 * types, which map digits through the standard alphabet tables with no key.
 */
#include "b64.h"

#include "codec.h"

namespace easyencrypt {

namespace {
struct Base64Sink {
    char* out;
    void put4(const unsigned* d) {
        for (int k = 0; k < 4; ++k) out[k] = detail::kBase64Chars[d[k]];
        out += 4;
    }
    // A negative digit marks a padding position and becomes "=".
    void put(int v) { *out++ = v < 0 ? '=' : detail::kBase64Chars[v]; }
};

struct Base64Source {
    const unsigned char* in;
    void next4(std::uint32_t* v) {
        for (int k = 0; k < 4; ++k) v[k] = detail::kBase64Values[in[k]];
        in += 4;
    }
    std::uint32_t next() { return detail::kBase64Values[*in++]; }
};
}  // namespace

std::string base64_encode(const std::string& in) {
    std::string out(detail::encodedLength(in.size()), '\0');
    Base64Sink sink{out.data()};
    detail::encodeBase64(reinterpret_cast<const unsigned char*>(in.data()), in.size(), sink);
    return out;
}

std::string base64_decode(const std::string& in) {
    // The buffer starts at the largest possible size and shrinks to the count decodeBase64
    // returns, which stops at the first undecodable byte.
    std::string out(detail::maxDecodedLength(in.size()), '\0');
    Base64Source source{reinterpret_cast<const unsigned char*>(in.data())};
    out.resize(detail::decodeBase64(in.size(), source, out.data()));
    return out;
}

}  // namespace easyencrypt
