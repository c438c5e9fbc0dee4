// The Vigenère shift over AVAILABLE_CHARS.
#pragma once

#include <string>

namespace easyencrypt {

// Position of c in AVAILABLE_CHARS, -1 when absent.
int index(char c);

// A string of msg's length made of key repeated (NUL bytes for an empty key).
std::string extend_key(const std::string& msg, const std::string& key);

// msg with every letter, digit and space moved forward by the position of the key
// byte at the same place; other bytes are copied but still use up their key byte.
std::string encrypt_vigenere(const std::string& msg, const std::string& key);

// The inverse shift; newKey must already have encryptedMsg's length.
std::string decrypt_vigenere(const std::string& encryptedMsg, const std::string& newKey);

}  // namespace easyencrypt
