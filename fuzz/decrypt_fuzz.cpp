// Deciphering and base64 decoding of any bytes (the law database's columns and
// the key are read as they come). Input: the key, a line break, the cipher text.
#include <string>

#include "easyencrypt/b64.h"
#include "easyencrypt/cipher_paths.h"
#include "easyencrypt/encrypt.h"
#include "easyencrypt/vigenere.h"
#include "fuzz_support.h"

namespace {
const std::string kBase64Alphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

void checkDecoding(const std::string& text) {
    using easyencrypt::base64_decode;
    const std::string decoded = base64_decode(text);
    fuzz::require(decoded.size() <= text.size() / 4 * 3 + (text.size() % 4) * 3 / 4,
                  "more bytes decoded than the text holds");
    // Decoding ends at the first byte outside the alphabet.
    const std::size_t end = text.find_first_not_of(kBase64Alphabet);
    if (end != std::string::npos)
        fuzz::require(decoded == base64_decode(text.substr(0, end)),
                      "bytes after the first one outside the alphabet were decoded");
    // For ASCII the codec is plain base64: what decodes to it is its encoding.
    if (fuzz::isAscii(decoded))
        fuzz::require(base64_decode(easyencrypt::base64_encode(decoded)) == decoded,
                      "decoded ASCII does not encode back");
}

void checkDeciphering(const std::string& text, const std::string& key) {
    using namespace easyencrypt;
    const std::string plain = decrypt(text, key);
    // The one-pass decipher agrees with the two steps it fuses, on every path.
    fuzz::require(plain == base64_decode(decrypt_vigenere(text, extend_key(text, key))),
                  "decrypt differs from shifting back and decoding");
    for (CipherPath path : {CipherPath::scalar, CipherPath::ssse3, CipherPath::avx2})
        if (pathSupported(path))
            fuzz::require(decryptWith(path, text, key) == plain, "the cipher paths differ");
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto parts = fuzz::fields(fuzz::bytes(data, size), '\n', 2);
    checkDecoding(parts[1]);
    checkDeciphering(parts[1], parts[0]);
    return 0;
}
