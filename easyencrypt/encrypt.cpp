// The entry points and the choice of path: made once, from what the processor
// reports, on the first call.
#include "encrypt.h"

#include <stdexcept>

#include "cipher_paths.h"
#include "codec.h"

namespace easyencrypt {

namespace {
using Encipher = void (*)(const unsigned char*, std::size_t, const std::string&, char*);
using Decipher = std::size_t (*)(const unsigned char*, std::size_t, const std::string&, char*);

// Pairs one path's encipher and decipher, so both directions always come from the same path.
struct PathFunctions {
    Encipher encipher;
    Decipher decipher;
};

// Adapts the scalar routine, which also takes a starting key position, to the Encipher signature
// by starting at key position 0.
void encipherPortable(const unsigned char* in, std::size_t n, const std::string& key, char* out) {
    detail::encipherScalar(in, n, key, 0, out);
}
std::size_t decipherPortable(const unsigned char* in, std::size_t n, const std::string& key,
                             char* out) {
    return detail::decipherScalar(in, n, key, 0, out);
}

// When vector paths are compiled out, every path maps to the scalar pair, and the (void) cast
// keeps the parameter used.
PathFunctions functionsOf(CipherPath path) {
#ifdef EASYENCRYPT_VECTOR_PATHS
    if (path == CipherPath::avx2) return {detail::encipherAvx2, detail::decipherAvx2};
    if (path == CipherPath::ssse3) return {detail::encipherSsse3, detail::decipherSsse3};
#endif
    (void)path;
    return {encipherPortable, decipherPortable};
}

const PathFunctions& fastest() {
    // Initialised once, on the first call, by a function-local static; AVX2 is tried before SSSE3,
    // and the first supported path wins.
    static const PathFunctions functions = [] {
        for (CipherPath path : {CipherPath::avx2, CipherPath::ssse3})
            if (pathSupported(path)) return functionsOf(path);
        return functionsOf(CipherPath::scalar);
    }();
    return functions;
}

// Unlike the automatic choice, an unsupported path throws instead of falling back to a slower one.
PathFunctions supportedFunctions(CipherPath path) {
    if (!pathSupported(path))
        throw std::logic_error("the cipher path is not supported on this processor");
    return functionsOf(path);
}

std::string runEncipher(Encipher encipher, std::string_view msg, const std::string& key) {
    // The output has exactly the base64 length, e.g. 5 bytes give (5+2)/3*4 = 8 characters.
    std::string out(detail::encodedLength(msg.size()), '\0');
    encipher(reinterpret_cast<const unsigned char*>(msg.data()), msg.size(), key, out.data());
    return out;
}

std::string runDecipher(Decipher decipher, std::string_view encrypted_msg, const std::string& key) {
    // The vector paths store 16 bytes per step while advancing only 12, so the buffer needs slack
    // beyond the longest result, and it is then cut to the count the decipher returns.
    std::string out(detail::maxDecodedLength(encrypted_msg.size()) + detail::kStoreSlack, '\0');
    out.resize(decipher(reinterpret_cast<const unsigned char*>(encrypted_msg.data()),
                        encrypted_msg.size(), key, out.data()));
    return out;
}
}  // namespace

bool pathSupported(CipherPath path) {
#ifdef EASYENCRYPT_VECTOR_PATHS
    // Initialises the processor data that __builtin_cpu_supports reads, so the query also works
    // before static constructors have run.
    __builtin_cpu_init();
    if (path == CipherPath::avx2) return __builtin_cpu_supports("avx2");
    if (path == CipherPath::ssse3) return __builtin_cpu_supports("ssse3");
#endif
    return path == CipherPath::scalar;
}

std::string encrypt(std::string_view msg, const std::string& key) {
    return runEncipher(fastest().encipher, msg, key);
}

std::string decrypt(std::string_view encrypted_msg, const std::string& key) {
    // A short text decodes into a stack buffer sized for kShortText, and only the returned count
    // is copied into the string.
    if (encrypted_msg.size() <= detail::kShortText) {
        char out[detail::maxDecodedLength(detail::kShortText) + detail::kStoreSlack];
        return std::string(
            out, fastest().decipher(reinterpret_cast<const unsigned char*>(encrypted_msg.data()),
                                    encrypted_msg.size(), key, out));
    }
    return runDecipher(fastest().decipher, encrypted_msg, key);
}

// Forces the given path, throwing std::logic_error when the processor lacks it.
std::string encryptWith(CipherPath path, std::string_view msg, const std::string& key) {
    return runEncipher(supportedFunctions(path).encipher, msg, key);
}

std::string decryptWith(CipherPath path, std::string_view encrypted_msg, const std::string& key) {
    return runDecipher(supportedFunctions(path).decipher, encrypted_msg, key);
}

}  // namespace easyencrypt
