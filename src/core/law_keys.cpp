/*
 * Derives the keys through easyencrypt: the default law name and an act key are each deciphered
 * twice with the same key, while a lookup value is enciphered once with the content key.
 */
#include "core/law_keys.h"

#include "easyencrypt/encrypt.h"

namespace core {

using easyencrypt::decrypt;
using easyencrypt::encrypt;

std::string getDefaultLawName(const InstallationSettings& settings) {
    const std::string& key = settings.defaultLawNameKey;
    return decrypt(decrypt(settings.strDefaultLawName, key), key);
}

std::string lookupValue(const std::string& nameUtf8, const std::string& contentKey) {
    return encrypt(nameUtf8, contentKey);
}

std::string deriveActKey(const std::string& keyValue, const std::string& contentKey) {
    return decrypt(decrypt(keyValue, contentKey), contentKey);
}

}  // namespace core
