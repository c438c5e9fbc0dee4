#include <gtest/gtest.h>

#include <string>

#include "cipher_reference.h"
#include "easyencrypt/b64.h"
#include "easyencrypt/cipher_paths.h"
#include "easyencrypt/encrypt.h"
#include "easyencrypt/vigenere.h"
#include "include/byte_constants.h"

using namespace easyencrypt;

namespace {

std::string bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) s += static_cast<char>(v);
    return s;
}

}  // namespace

TEST(Base64, KnownVectors) {
    const struct {
        std::string plain;
        std::string encoded;
    } cases[] = {
        {"", ""},
        {"Man", "TWFu"},
        {"Ma", "TWE="},
        {"M", "TQ=="},
        {bytes({0xE9}), "6Q=="},
        {bytes({0xC3, 0xA9}), "wqk="},        // the second byte borrows from the first
        {bytes({0x61, 0x62, 0x80}), "YWGA"},  // the third byte borrows from the second
        {bytes({0x80, 0x61, 0x62}), "gGFi"},  // a first byte is never affected
        {bytes({0x00, 0xFF, 0xFF}), "A/7/"},  // RFC 4648: "AP//"
    };
    for (const auto& c : cases) EXPECT_EQ(base64_encode(c.plain), c.encoded) << c.encoded;
}

TEST(Base64, DecodeStopsAtFirstByteOutsideTheAlphabet) {
    const struct {
        std::string encoded;
        std::string plain;
    } cases[] = {
        {"TWFu", "Man"},
        {"TWFu=TWFu", "Man"},
        {"TWFu TWFu", "Man"},
        {"TWFu" + bytes({0xC3}) + "TWFu", "Man"},
        {"wqk=", bytes({0xC2, 0xA9})},
        {"TWE", "Ma"},  // bits that do not complete a byte are dropped
        {"T", ""},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(base64_decode(c.encoded), c.plain) << c.encoded;
}

TEST(Vigenere, ShiftsLettersDigitsAndSpaceOnly) {
    EXPECT_EQ(index('a'), static_cast<int>(AVAILABLE_CHARS.find('a')));
    EXPECT_EQ(index('+'), -1);
    EXPECT_EQ(index('\0'), -1);
    EXPECT_EQ(extend_key("abcde", "xy"), "xyxyx");
    EXPECT_EQ(extend_key("ab", "wxyz"), "wx");
    EXPECT_EQ(extend_key("abc", ""), std::string(3, '\0'));

    const char first = AVAILABLE_CHARS[0], last = AVAILABLE_CHARS[62];
    // A key byte outside the alphabet moves one place back when enciphering.
    EXPECT_EQ(encrypt_vigenere(std::string(1, first), "+"), std::string(1, last));
    EXPECT_EQ(decrypt_vigenere(std::string(1, last), "+"), std::string(1, first));
    // "+", "/" and "=" are copied but still use up their key byte.
    const std::string key = std::string(1, AVAILABLE_CHARS[1]) + AVAILABLE_CHARS[2];
    EXPECT_EQ(encrypt_vigenere(std::string("=") + first, key),
              std::string("=") + AVAILABLE_CHARS[2]);
}

TEST(Cipher, EdgeCases) {
    EXPECT_EQ(encrypt("", "key"), "");
    EXPECT_EQ(decrypt("", "key"), "");

    // The "=" of the padding stand unchanged at the end.
    const std::string cipher = encrypt("M", "abcd");
    EXPECT_EQ(cipher.substr(2), "==");

    // A one-byte key shifts every base64 character by the same number of places.
    const std::string key(1, AVAILABLE_CHARS[5]);
    const std::string encoded = base64_encode("Hello, law");
    const std::string shifted = encrypt("Hello, law", key);
    for (std::size_t i = 0; i < encoded.size(); ++i) {
        if (index(encoded[i]) < 0) continue;
        EXPECT_EQ(index(shifted[i]), (index(encoded[i]) + 5) % 63);
    }

    // An empty key moves everything one place back, and deciphering undoes it.
    EXPECT_EQ(encrypt("Man", ""), encrypt("Man", std::string(1, '\0')));
    EXPECT_EQ(decrypt(encrypt("Man", ""), ""), "Man");

    // Text beyond ASCII does not come back unchanged: C3 A9 comes back as C2 A9.
    EXPECT_EQ(decrypt(encrypt(bytes({0xC3, 0xA9}), "key"), "key"), bytes({0xC2, 0xA9}));

    // Cipher text is exactly as long as the base64 text and holds only its characters.
    const std::string sample = encrypt(bytes({0x01, 0xFE, 0x7F, 0x80, 0x20}), "k3y K");
    EXPECT_EQ(sample.size(), base64_encode(bytes({0x01, 0xFE, 0x7F, 0x80, 0x20})).size());
    for (char c : sample) EXPECT_TRUE(index(c) >= 0 || c == '+' || c == '/' || c == '=');
}

TEST(Cipher, AgreesWithTheStepByStepAlgorithmOnAnyInput) {
    std::mt19937 rng(20261217);
    for (int round = 0; round < 3000; ++round) {
        const std::string text = randomText(rng, 80, 0, 255);
        const std::string key = randomKey(rng, round % 2 == 0);
        ASSERT_EQ(base64_encode(text), reference::encode(text));
        ASSERT_EQ(encrypt(text, key), reference::encrypt(text, key));
        ASSERT_EQ(encrypt(text, key), encrypt_vigenere(base64_encode(text), key));
        // Deciphering arbitrary bytes (wrong keys, damaged columns) as well.
        ASSERT_EQ(base64_decode(text), reference::decode(text));
        ASSERT_EQ(decrypt(text, key), reference::decrypt(text, key));
        ASSERT_EQ(decrypt(text, key), base64_decode(decrypt_vigenere(text, extend_key(text, key))));
    }
}

// Short cipher texts are deciphered on the stack, longer ones into the result:
// stored and damaged texts of every length on either side of the limit.
TEST(Cipher, DeciphersShortAndLongTextsAsTheReferenceDoes) {
    std::mt19937 rng(21);
    const std::string key = "Kx7pQ2mLrT9vWb3nHs5";
    std::string plain(300, '\0');
    for (char& c : plain) c = static_cast<char>(rng());
    const std::string stored = encrypt(plain, key);
    for (std::size_t length = detail::kShortText - 40; length <= detail::kShortText + 40;
         ++length) {
        std::string damaged = stored.substr(0, length);
        damaged[rng() % length] = static_cast<char>(rng());
        for (const std::string& text : {stored.substr(0, length), damaged})
            ASSERT_EQ(decrypt(text, key), reference::decrypt(text, key))
                << "cipher text length " << text.size();
    }
}

TEST(Cipher, AsciiTextRoundTripsUnderAnyKey) {
    std::mt19937 rng(7);
    for (int round = 0; round < 3000; ++round) {
        const std::string text = randomText(rng, 200, 0, 127);
        // Keys with bytes outside the alphabet (and empty keys) invert as well.
        const std::string key = randomKey(rng, round % 3 == 0);
        ASSERT_EQ(decrypt(encrypt(text, key), key), text) << "key size " << key.size();
    }
}
