/*
 * Grows the database by copies of the act in the lowest-numbered DbInfo row. readSource first
 * reads that act's table name, its key value, the highest SrNo, and the CREATE text of its table
 * and of those companion tables that exist. For each copy, addCopiesOfFirstAct then creates the
 * same tables under a new name, copies their rows and adds a catalogue row numbered after the
 * last. All writes go through one SqlWriter and are committed once at the end.
 */
#include "many_acts.h"

#include <cstdio>
#include <stdexcept>
#include <vector>

#include "core/database.h"
#include "easyencrypt/encrypt.h"
#include "sql_writer.h"

namespace sample_db {

namespace {
// Suffixes appended to the act's table name; "" stands for the act's own table.
const char* const kCompanions[] = {"", "UICase", "UIFancyAdapter", "UIMap", "ActMap"};

// Ten characters, lower-case letters and digits, as every act table's name.
std::string copyTable(int n) {
    char name[16];
    // For n = 42 this gives "mn00000042": two letters and eight zero-padded digits.
    std::snprintf(name, sizeof name, "mn%08d", n);
    return name;
}

struct Source {
    std::string table;
    std::string keyValue;
    // Copy n gets SrNo lastSrNo + n; with a highest SrNo of 12, copies 1 and 2 get 13 and 14.
    std::int64_t lastSrNo = 0;
    std::vector<std::pair<std::string, std::string>> schema;  // name, CREATE text
};

Source readSource(const std::string& dbPath) {
    Source source;
    core::Database db(dbPath, core::Database::Open::ExistingOnly);
    db.read("select DBName, DBNameInApp from DbInfo order by SrNo limit 1", {},
            [&](const core::Row& row) {
                source.table = row.text(0);
                source.keyValue = row.text(1);
            });
    db.read("select max(SrNo) from DbInfo", {},
            [&](const core::Row& row) { source.lastSrNo = row.integer(0); });
    if (source.table.empty()) throw std::runtime_error(dbPath + ": the catalogue has no act");
    // A companion that does not exist returns no row, so schema holds only the tables that exist.
    for (const char* companion : kCompanions) {
        const std::string name = source.table + companion;
        db.read("select sql from sqlite_master where type = 'table' and name = ?", {name},
                [&](const core::Row& row) { source.schema.emplace_back(name, row.text(0)); });
    }
    return source;
}
}  // namespace

std::string manyActsName(int n) { return "Act of Many Acts No. " + std::to_string(n); }

void addCopiesOfFirstAct(const std::string& dbPath, const std::string& contentKey, int copies) {
    const Source source = readSource(dbPath);
    SqlWriter db(dbPath);
    // The country is enciphered once with the content key, while each copy's name is enciphered
    // inside the loop.
    const std::string country = easyencrypt::encrypt(kManyActsCountry, contentKey);
    for (int n = 1; n <= copies; ++n) {
        const std::string table = copyTable(n);
        for (const auto& [name, create] : source.schema) {
            // The suffix after the source table's name, such as "UIMap", is appended to the copy's
            // table name.
            const std::string copy = table + name.substr(source.table.size());
            std::string sql = create;
            // Replaces the first occurrence of the source table's name in the CREATE text with the
            // copy's name.
            sql.replace(sql.find(source.table), source.table.size(), table);
            db.exec(sql);
            db.exec("insert into " + core::quoteIdentifier(copy) + " select * from " +
                    core::quoteIdentifier(name));
        }
        // DBNameInApp takes the source act's key value, so the copy is read with the same key as
        // the act it copies.
        db.run(
            "insert into DbInfo (SrNo, Cnt, DBNNN, DBName, DBNameInApp, IsActive) "
            "values (?, ?, ?, ?, ?, 1)",
            {source.lastSrNo + n, country, easyencrypt::encrypt(manyActsName(n), contentKey), table,
             source.keyValue});
    }
    db.commit();
}

}  // namespace sample_db
