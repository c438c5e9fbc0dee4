// The text cipher of the law database: base64, then a Vigenère shift.
#pragma once

#include <string>
#include <string_view>

namespace easyencrypt {

// Cipher text of msg under key: base64_encode(msg) shifted forward with key.
std::string encrypt(std::string_view msg, const std::string& key);

// Plain text: encrypted_msg shifted back with key (repeated to its length), then
// base64-decoded up to the first byte outside the base64 alphabet.
std::string decrypt(std::string_view encrypted_msg, const std::string& key);

}  // namespace easyencrypt
