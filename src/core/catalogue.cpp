/*
 * Queries the DbInfo catalogue of a law database. The country and act arguments pass through
 * lookupValue with the content key before they are bound as parameters. Names read back for lists
 * are deciphered with the same key. Each query opens its own Database on dbPath. lookUpActEntry
 * reads the table name and key value together, and falls back on the two single-column lookups
 * when the pair matches several active rows.
 */
#include "core/catalogue.h"

#include "core/database.h"
#include "core/law_keys.h"
#include "easyencrypt/encrypt.h"

namespace core {

namespace {
// The last column-0 value of a lookup by country and act.
std::string lookUpAct(const std::string& dbPath, const std::string& contentKey,
                      const std::string& column, const std::string& country,
                      const std::string& act) {
    Database db(dbPath);
    std::string result;
    // The column name goes into the statement text, while country and act are bound. Each row
    // overwrites result, so the last row wins, and no row leaves "".
    db.read(
        "select DISTINCT " + column + " from DbInfo where Cnt = ? and DBNNN = ? and IsActive = 1",
        {lookupValue(country, contentKey), lookupValue(act, contentKey)},
        [&result](const Row& row) { result = row.text(0); });
    return result;
}

std::vector<std::string> readDeciphered(const std::string& dbPath, const std::string& contentKey,
                                        const std::string& sql,
                                        const std::vector<SqlValue>& params) {
    Database db(dbPath);
    std::vector<std::string> names;
    db.read(sql, params, [&](const Row& row) {
        // Only column 0 is read, and each value is deciphered with the content key in the order
        // the database returns rows.
        names.push_back(easyencrypt::decrypt(row.text(0), contentKey));
    });
    return names;
}
}  // namespace

std::string GetMasterDBNameInApp(const std::string& dbPath, const std::string& contentKey,
                                 const std::string& country, const std::string& act) {
    return lookUpAct(dbPath, contentKey, "DBNameInApp", country, act);
}

std::string GetMasterTableName(const std::string& dbPath, const std::string& contentKey,
                               const std::string& country, const std::string& act) {
    return lookUpAct(dbPath, contentKey, "DBName", country, act);
}

ActEntry lookUpActEntry(const std::string& dbPath, const std::string& contentKey,
                        const std::string& country, const std::string& act) {
    std::vector<ActEntry> rows;
    {
        Database db(dbPath);
        db.read(
            "select DBName, DBNameInApp from DbInfo where Cnt = ? and DBNNN = ? and IsActive = 1",
            {lookupValue(country, contentKey), lookupValue(act, contentKey)},
            [&rows](const Row& row) {
                rows.push_back({row.text(0), row.text(1)});
            });
    }
    // No rows give an empty entry, and one row gives that row. With several, each field comes from
    // its own DISTINCT lookup, so the result matches what the two separate getters return.
    if (rows.size() <= 1) return rows.empty() ? ActEntry{} : rows.front();
    // Which of several rows each lookup takes is the order of its own DISTINCT.
    return {GetMasterTableName(dbPath, contentKey, country, act),
            GetMasterDBNameInApp(dbPath, contentKey, country, act)};
}

std::vector<std::string> LoadCountriesList(const std::string& dbPath,
                                           const std::string& contentKey) {
    // DISTINCT removes duplicates among the stored values before they are deciphered.
    return readDeciphered(dbPath, contentKey, "select DISTINCT Cnt from DBInfo where IsActive = 1",
                          {});
}

std::vector<std::string> LoadActList(const std::string& dbPath, const std::string& contentKey,
                                     const std::string& country) {
    return readDeciphered(dbPath, contentKey,
                          "select DISTINCT DBNNN from DbInfo where Cnt = ? and IsActive = 1",
                          {lookupValue(country, contentKey)});
}

}  // namespace core
