// The cipher's implementations ("paths"): a portable one and two for the vector
// units of x86 processors, all giving the same bytes for every input. encrypt and
// decrypt take the fastest path the processor runs; encryptWith and decryptWith
// name one, so that tests and fuzzing can hold each against the others.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#if defined(__x86_64__) || defined(__i386__)
#define EASYENCRYPT_VECTOR_PATHS 1
#endif

namespace easyencrypt {

enum class CipherPath { scalar, ssse3, avx2 };

// Whether this build and this processor can run the path.
bool pathSupported(CipherPath path);

// encrypt and decrypt on the given path, which must be supported (std::logic_error
// otherwise).
std::string encryptWith(CipherPath path, std::string_view msg, const std::string& key);
std::string decryptWith(CipherPath path, std::string_view encrypted_msg, const std::string& key);

namespace detail {

// decrypt deciphers cipher texts of up to this many bytes on the stack, so that
// the result is allocated once, to its size, with no bytes cleared first.
inline constexpr std::size_t kShortText = 256;

// How far past the end of the plain text a decipher path may write.
inline constexpr std::size_t kStoreSlack = 32;

// Write the cipher text of in[0, n) to out (encodedLength(n) bytes). The scalar
// path starts at the key byte keyStart, so that the vector paths can hand it the
// rest of a text.
void encipherScalar(const unsigned char* in, std::size_t n, const std::string& key,
                    std::size_t keyStart, char* out);
void encipherSsse3(const unsigned char* in, std::size_t n, const std::string& key, char* out);
void encipherAvx2(const unsigned char* in, std::size_t n, const std::string& key, char* out);

// Write the plain text of the cipher text in[0, n) to out, which has room for
// maxDecodedLength(n) + kStoreSlack bytes, and return its length.
std::size_t decipherScalar(const unsigned char* in, std::size_t n, const std::string& key,
                           std::size_t keyStart, char* out);
std::size_t decipherSsse3(const unsigned char* in, std::size_t n, const std::string& key,
                          char* out);
std::size_t decipherAvx2(const unsigned char* in, std::size_t n, const std::string& key, char* out);

}  // namespace detail
}  // namespace easyencrypt
