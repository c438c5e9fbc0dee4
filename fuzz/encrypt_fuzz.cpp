// Enciphering any text under any key. Input: the key, a line break, the text.
#include <string>

#include "easyencrypt/b64.h"
#include "easyencrypt/cipher_paths.h"
#include "easyencrypt/encrypt.h"
#include "easyencrypt/vigenere.h"
#include "fuzz_support.h"
#include "include/byte_constants.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace easyencrypt;
    const auto parts = fuzz::fields(fuzz::bytes(data, size), '\n', 2);
    const std::string& key = parts[0];
    const std::string& text = parts[1];

    const std::string cipher = encrypt(text, key);
    fuzz::require(cipher.size() == (text.size() + 2) / 3 * 4, "cipher text length");
    for (char c : cipher)
        fuzz::require(
            AVAILABLE_CHARS.find(c) != std::string_view::npos || c == '+' || c == '/' || c == '=',
            "a cipher byte outside the stored alphabet");
    // The one-pass encipher agrees with the two steps it fuses, on every path.
    const std::string encoded = base64_encode(text);
    fuzz::require(cipher == encrypt_vigenere(encoded, extend_key(encoded, key)),
                  "encrypt differs from encoding and shifting forward");
    for (CipherPath path : {CipherPath::scalar, CipherPath::ssse3, CipherPath::avx2})
        if (pathSupported(path))
            fuzz::require(encryptWith(path, text, key) == cipher, "the cipher paths differ");
    // Deciphering undoes the shift under every key; ASCII text comes back whole.
    const std::string back = decrypt(cipher, key);
    fuzz::require(back == base64_decode(encoded), "decrypt does not undo encrypt");
    if (fuzz::isAscii(text)) fuzz::require(back == text, "ASCII text does not round-trip");
    return 0;
}
