// The bulk drivers' lists as the manifest makes them, and the source file that
// defines them in the core library (src/core/preparation_lists.cpp).
#pragma once

#include <string>
#include <vector>

#include "core/bulk_drivers.h"
#include "manifest.h"

namespace sample_db {

// The six acts whose catalogue rows the preparation tools encipher, in the
// order the enciphering list takes them.
extern const std::vector<std::string> kPreparedCatalogueActs;

struct DriverLists {
    std::vector<core::PreparationEntry> decrypt;  // every enciphered act, in catalogue order
    std::vector<core::PreparationEntry> encrypt;  // the other cipher acts, then the six
    std::vector<core::PreparationEntry> usCodes;  // the acts with section files
};

// An act key as the catalogue stores it: enciphered twice with the content key.
std::string storedKeyOf(const std::string& actKey, const std::string& contentKey);

// Throws SourceError when one of the six is missing or not a cipher act.
DriverLists listsFor(const std::vector<ActSource>& acts, const std::string& contentKey);

// The lists compiled into the core library.
DriverLists compiledLists();

bool operator==(const DriverLists& a, const DriverLists& b);

// The text of src/core/preparation_lists.cpp for lists.
std::string listsSource(const DriverLists& lists);

}  // namespace sample_db
