// The bulk preparation drivers: fixed lists of act tables with each table's key
// value in stored form (the act key enciphered twice with the content key). Each
// driver writes a table's name and "\n" to standard output before it works on it.
#pragma once

#include <string>
#include <vector>

#include "core/preparation_tools.h"

namespace core {

struct PreparationEntry {
    std::string table;      // the act table's name (DbInfo.DBName)
    std::string storedKey;  // its key value as DbInfo.DBNameInApp stores it
};

// The lists, which belong to the law database that ships with the program.
const std::vector<PreparationEntry>& decryptAllTablesList();
const std::vector<PreparationEntry>& encryptAllTablesList();
const std::vector<PreparationEntry>& encryptAllTablesForUSCodesList();

// decryptMasterTable for every table of its list.
void decryptAllTables(const std::string& dbPath, const std::string& contentKey,
                      const MessageLog& log);
// encryptMasterTable, encryptUICase, encryptFancyAdapter, encryptUIMap, in this
// order, for every table of its list.
void encryptAllTables(const std::string& dbPath, const std::string& contentKey);
// encryptMasterTableForUSCodes for every table of its list.
void encryptAllTablesForUSCodes(const std::string& dbPath, const std::string& jsonFolder,
                                const std::string& contentKey);

}  // namespace core
