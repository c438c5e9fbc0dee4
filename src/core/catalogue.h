// Queries on the catalogue table DbInfo. Names are UTF-8; only active rows count;
// where one value is read, the last row returned wins.
#pragma once

#include <string>
#include <vector>

namespace core {

// The act's key value as stored (not deciphered); "" when no row matches.
std::string GetMasterDBNameInApp(const std::string& dbPath, const std::string& contentKey,
                                 const std::string& country, const std::string& act);

// The act table's name; "" when no row matches.
std::string GetMasterTableName(const std::string& dbPath, const std::string& contentKey,
                               const std::string& country, const std::string& act);

// What GetMasterTableName and GetMasterDBNameInApp give for one act, read in
// one pass over the catalogue when it holds at most one active row for the
// pair (as it should), and by the two lookups otherwise.
struct ActEntry {
    std::string table;
    std::string keyValue;
};
ActEntry lookUpActEntry(const std::string& dbPath, const std::string& contentKey,
                        const std::string& country, const std::string& act);

// The countries, deciphered, in the order the database returns them.
std::vector<std::string> LoadCountriesList(const std::string& dbPath,
                                           const std::string& contentKey);

// The acts of a country, deciphered, in the order the database returns them.
std::vector<std::string> LoadActList(const std::string& dbPath, const std::string& contentKey,
                                     const std::string& country);

}  // namespace core
