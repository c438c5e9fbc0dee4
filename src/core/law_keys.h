// The content key and the act keys under which the law database is enciphered.
#pragma once

#include <string>

#include "core/installation_settings.h"

namespace core {

// The content key: the stored source deciphered twice with the six-letter key.
// Rebuilt at every call; never stored.
std::string getDefaultLawName(const InstallationSettings& settings);

// The value stored in the catalogue for a shown country or act name (UTF-8).
std::string lookupValue(const std::string& nameUtf8, const std::string& contentKey);

// An act's key: its stored key value deciphered twice with the content key.
std::string deriveActKey(const std::string& keyValue, const std::string& contentKey);

}  // namespace core
