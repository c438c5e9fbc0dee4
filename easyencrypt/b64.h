// Base64 as the stored cipher text uses it.
#pragma once

#include <string>

namespace easyencrypt {

// The base64 text of in. Every byte counts as a signed 8-bit number, so a second
// or third byte of 0x80 or above in a group of three changes the character before
// it (C3 A9 -> "wqk=", not "w6k="); for ASCII input this is RFC 4648 base64.
std::string base64_encode(const std::string& in);

// The bytes encoded by in, up to the first byte outside the base64 alphabet
// ("=" and any byte of 0x80 or above included).
std::string base64_decode(const std::string& in);

}  // namespace easyencrypt
