/*
 * Applies the Vigenère shift one byte at a time: shiftAll walks the text with a KeySlots that
 * starts at key position 0 and yields one slot per byte, and detail::shifted moves alphabet bytes
 * forward or back while copying every other byte unchanged.
 */
#include "vigenere.h"

#include "codec.h"

namespace easyencrypt {

namespace {
std::string shiftAll(const std::string& text, const std::string& key, int sign) {
    std::string out(text.size(), '\0');
    detail::KeySlots slots(key);
    for (std::size_t i = 0; i < text.size(); ++i)
        out[i] = static_cast<char>(
            detail::shifted(static_cast<unsigned char>(text[i]), slots.next(), sign));
    return out;
}
}  // namespace

// Reads the compile-time position table, so any byte outside AVAILABLE_CHARS gives -1.
int index(char c) { return detail::kPositions[static_cast<unsigned char>(c)]; }

std::string extend_key(const std::string& msg, const std::string& key) {
    std::string out(msg.size(), '\0');
    // An empty key gives msg's length in NUL bytes rather than dividing by a zero size.
    if (key.empty()) return out;
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = key[i % key.size()];
    return out;
}

std::string encrypt_vigenere(const std::string& msg, const std::string& key) {
    return shiftAll(msg, key, 1);
}

// KeySlots repeats newKey on its own, so a key shorter than the text also works here.
std::string decrypt_vigenere(const std::string& encryptedMsg, const std::string& newKey) {
    return shiftAll(encryptedMsg, newKey, -1);
}

}  // namespace easyencrypt
