/*
 * Reads an act's one-column companion tables, deciphering each value with the act key unless the
 * act's table is on the plain list. readColumn is the shared path: one connection per call, values
 * in query order. GetUIMap keeps only the last of the SrNo 0 rows, while GetUIFancyAdapter keeps
 * every row.
 */
#include "core/act_structure.h"

#include "core/byte_strings.h"
#include "core/database.h"
#include "easyencrypt/encrypt.h"
#include "include/byte_constants.h"

namespace core {

bool isPlainActTable(const std::string& tableName) {
    // An exact match against the listed act names; companion tables follow their act's name, so
    // the check is always made on the base name.
    return in_array(tableName, dbSpecialCharactersTable);
}

namespace {
std::vector<std::string> readColumn(const std::string& dbPath, const std::string& tableName,
                                    const std::string& actKey, const std::string& sql) {
    const bool plain = isPlainActTable(tableName);
    Database db(dbPath);
    std::vector<std::string> values;
    db.read(sql, {}, [&](const Row& row) {
        values.push_back(plain ? row.text(0) : easyencrypt::decrypt(row.text(0), actKey));
    });
    return values;
}
}  // namespace

std::string GetUIMap(const std::string& dbPath, const std::string& tableName,
                     const std::string& actKey) {
    const auto rows =
        readColumn(dbPath, tableName, actKey,
                   "select MAP from " + quoteIdentifier(tableName + "UIMap") + " where SrNo = 0");
    // No row gives an empty map; with several rows, the last one read is used.
    return rows.empty() ? std::string() : rows.back();
}

std::vector<std::string> GetUIFancyAdapter(const std::string& dbPath, const std::string& tableName,
                                           const std::string& actKey) {
    return readColumn(dbPath, tableName, actKey,
                      "select LevelIDs from " + quoteIdentifier(tableName + "UIFancyAdapter"));
}

}  // namespace core
