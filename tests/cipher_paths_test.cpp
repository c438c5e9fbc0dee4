// Every implementation of the cipher (portable, SSSE3, AVX2) against the
// step-by-step reference. The vector paths take 16 or 32 bytes a step and hand
// the rest to the portable path, so the texts run over several steps, the keys
// are shorter and longer than a step, and decoding is stopped at every place in
// a step.
#include "easyencrypt/cipher_paths.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "cipher_reference.h"

using easyencrypt::CipherPath;

namespace {

constexpr int kLongestKey = 70;

std::string bytesOfLength(std::mt19937& rng, std::size_t length) {
    std::string bytes(length, '\0');
    std::uniform_int_distribution<int> byte(0, 255);
    for (char& c : bytes) c = static_cast<char>(byte(rng));
    return bytes;
}

// Every other key only from the alphabet; the rest with bytes outside it too.
std::string keyOfLength(std::mt19937& rng, std::size_t length) {
    std::string key = bytesOfLength(rng, length);
    if (length % 2 == 0)
        for (char& c : key) c = AVAILABLE_CHARS[static_cast<unsigned char>(c) % 63];
    return key;
}

class CipherPathTest : public testing::TestWithParam<CipherPath> {
protected:
    void SetUp() override {
        if (!easyencrypt::pathSupported(GetParam())) GTEST_SKIP() << "not on this processor";
    }
    std::string encrypt(const std::string& msg, const std::string& key) const {
        return easyencrypt::encryptWith(GetParam(), msg, key);
    }
    std::string decrypt(const std::string& msg, const std::string& key) const {
        return easyencrypt::decryptWith(GetParam(), msg, key);
    }
};

TEST_P(CipherPathTest, EnciphersAsTheReferenceDoes) {
    std::mt19937 rng(15);
    for (int keyLength = 0; keyLength <= kLongestKey; ++keyLength) {
        for (int round = 0; round < 20; ++round) {
            const std::string key = keyOfLength(rng, keyLength);
            // Bytes of 0x80 and above at every place of a group: the signed reading.
            const std::string text = randomText(rng, 300, 0, 255);
            ASSERT_EQ(encrypt(text, key), reference::encrypt(text, key))
                << "key length " << keyLength << ", text length " << text.size();
        }
    }
}

TEST_P(CipherPathTest, DeciphersAsTheReferenceDoes) {
    std::mt19937 rng(16);
    for (int keyLength = 0; keyLength <= kLongestKey; ++keyLength) {
        for (int round = 0; round < 20; ++round) {
            const std::string key = keyOfLength(rng, keyLength);
            const std::string plain = randomText(rng, 300, 0, 255);
            const std::string texts[] = {
                reference::encrypt(plain, key),                          // stored cipher text
                reference::encrypt(plain, keyOfLength(rng, keyLength)),  // a wrong key
                randomText(rng, 300, 0, 255),                            // damaged bytes
            };
            for (const std::string& text : texts)
                ASSERT_EQ(decrypt(text, key), reference::decrypt(text, key))
                    << "key length " << keyLength << ", text length " << text.size();
        }
    }
}

// A stop byte in the base64 text (before the shift forward, so that the shift
// back gives it again) at every offset within the first steps of either width.
TEST_P(CipherPathTest, DecodingStopsAtTheFirstByteThatDoesNotDecode) {
    const std::string outside = {'\0', '@',    '[',    '`', '{', ':', '\x7f', '\x80',
                                 '-',  '\xc3', '\xff', '.', '*', ',', '\x1f', '\x9f'};
    std::mt19937 rng(17);
    for (int keyLength = 0; keyLength <= kLongestKey; ++keyLength) {
        const std::string key = keyOfLength(rng, keyLength);
        // 160 characters: five steps of 32, ten of 16.
        const std::string encoded = reference::encode(bytesOfLength(rng, 120));
        for (std::size_t at = 0; at < 64; ++at) {
            for (const char stop : {'=', ' ', outside[at % outside.size()]}) {
                std::string stopped = encoded;
                stopped[at] = stop;
                const std::string text = reference::shift(stopped, key, 1);
                ASSERT_EQ(decrypt(text, key), reference::decrypt(text, key))
                    << "key length " << keyLength << ", stop " << int(stop) << " at " << at;
            }
        }
    }
}

// Texts of every length over three steps of 32, so that each path ends on every
// size of a last, part-filled step, with a stop byte nowhere or at any place in
// that last step.
TEST_P(CipherPathTest, DecodingEndsAsTheReferenceDoesAtEveryLength) {
    std::mt19937 rng(18);
    for (int keyLength : {0, 1, 5, 31, 32, 33, kLongestKey}) {
        const std::string key = keyOfLength(rng, keyLength);
        const std::string encoded = reference::encode(bytesOfLength(rng, 72));
        for (std::size_t length = 0; length <= encoded.size(); ++length) {
            const std::string cut = encoded.substr(0, length);
            ASSERT_EQ(decrypt(reference::shift(cut, key, 1), key),
                      reference::decrypt(reference::shift(cut, key, 1), key))
                << "key length " << keyLength << ", text length " << length;
            for (std::size_t at = length / 32 * 32; at < length; ++at) {
                for (const char stop : {'=', ' ', '\0', '.'}) {
                    std::string stopped = cut;
                    stopped[at] = stop;
                    const std::string text = reference::shift(stopped, key, 1);
                    ASSERT_EQ(decrypt(text, key), reference::decrypt(text, key))
                        << "key length " << keyLength << ", text length " << length << ", stop "
                        << int(stop) << " at " << at;
                }
            }
        }
    }
}

// Each thread keeps the last layout of a key; texts under keys that take turns,
// of one length and of different lengths, are each deciphered under their own.
TEST_P(CipherPathTest, KeysThatTakeTurnsEachDecipherTheirOwnTexts) {
    std::mt19937 rng(19);
    const std::string keys[] = {keyOfLength(rng, 20), keyOfLength(rng, 20), keyOfLength(rng, 7),
                                ""};
    std::string plain = bytesOfLength(rng, 150);
    for (char& c : plain) c = static_cast<char>(c & 0x7F);  // ASCII, which round-trips
    for (int round = 0; round < 3; ++round) {
        for (const std::string& key : keys) {
            const std::string text = reference::encrypt(plain, key);
            ASSERT_EQ(decrypt(text, key), plain) << "key length " << key.size();
            ASSERT_EQ(encrypt(plain, key), text) << "key length " << key.size();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryPath, CipherPathTest,
                         testing::Values(CipherPath::scalar, CipherPath::ssse3, CipherPath::avx2),
                         [](const testing::TestParamInfo<CipherPath>& info) -> std::string {
                             switch (info.param) {
                                 case CipherPath::scalar:
                                     return "Scalar";
                                 case CipherPath::ssse3:
                                     return "Ssse3";
                                 case CipherPath::avx2:
                                     return "Avx2";
                             }
                             return "Unknown";
                         });

}  // namespace
