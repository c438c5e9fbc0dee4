/*
 * Runs the bulk preparation drivers. forEachTable walks a fixed entry list. For each entry it
 * prints the table name, derives the act key from the stored key and the content key, and passes
 * the table and that key to a driver-specific lambda. The tables are handled one after another, in
 * list order.
 */
#include "core/bulk_drivers.h"

#include <cstdio>

#include "core/law_keys.h"

namespace core {

namespace {
// Runs work(table, actKey) for every entry, naming each table on standard output first.
template <class Work>
void forEachTable(const std::vector<PreparationEntry>& list, const std::string& contentKey,
                  Work work) {
    for (const PreparationEntry& entry : list) {
        // Printed before the work starts, so the last name on standard output is the table in
        // progress.
        std::fputs((entry.table + "\n").c_str(), stdout);
        work(entry.table, deriveActKey(entry.storedKey, contentKey));
    }
}
}  // namespace

void decryptAllTables(const std::string& dbPath, const std::string& contentKey,
                      const MessageLog& log) {
    forEachTable(decryptAllTablesList(), contentKey,
                 [&](const std::string& table, const std::string& actKey) {
                     decryptMasterTable(dbPath, table, actKey, log);
                 });
}

void encryptAllTables(const std::string& dbPath, const std::string& contentKey) {
    forEachTable(encryptAllTablesList(), contentKey,
                 [&](const std::string& table, const std::string& actKey) {
                     // The four steps run in this order on one table, with the same act key,
                     // before the next table starts.
                     encryptMasterTable(dbPath, table, actKey);
                     encryptUICase(dbPath, table, actKey);
                     encryptFancyAdapter(dbPath, table, actKey);
                     encryptUIMap(dbPath, table, actKey);
                 });
}

void encryptAllTablesForUSCodes(const std::string& dbPath, const std::string& jsonFolder,
                                const std::string& contentKey) {
    forEachTable(encryptAllTablesForUSCodesList(), contentKey,
                 [&](const std::string& table, const std::string& actKey) {
                     encryptMasterTableForUSCodes(dbPath, jsonFolder, table, actKey);
                 });
}

}  // namespace core
