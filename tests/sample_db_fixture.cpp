/*
 * Supplies the shared sample data for the database tests and two read-only SQLite query helpers.
 * SampleDatabase::get builds the database path, the content key and the re-parsed acts once, in a
 * function-local static, and every later call returns that same object. queryRows opens the
 * database read-only on each call, runs one statement and returns every value as text. queryColumn
 * is built on it and keeps only the first value of each row.
 */
#include "sample_db_fixture.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <stdexcept>

#include "core/installation_settings.h"
#include "core/law_keys.h"

const SampleDatabase& SampleDatabase::get() {
    // The initialising lambda runs once, on the first call. The content key is the default law
    // name taken from the shipped installation settings, and the acts are parsed again from the
    // same sources the build used.
    static const SampleDatabase sample = [] {
        SampleDatabase s;
        s.dbPath = STATORA_SAMPLE_DIR "/misc.dat";
        s.contentKey =
            core::getDefaultLawName(core::loadInstallationSettings(STATORA_SHIPPED_SETTINGS));
        s.acts = sample_db::loadSampleActs({STATORA_SAMPLE_SOURCES, STATORA_LICENSE_DIR});
        return s;
    }();
    return sample;
}

const sample_db::SampleAct& SampleDatabase::actOfTable(const std::string& table) const {
    // This is a linear search by table name. If two acts had the same table, the first one in the
    // list would be returned.
    const auto found = std::find_if(acts.begin(), acts.end(), [&](const sample_db::SampleAct& a) {
        return a.source.table == table;
    });
    if (found == acts.end()) throw std::runtime_error("no act " + table);
    return *found;
}

std::vector<std::vector<std::string>> queryRows(const std::string& dbPath, const std::string& sql) {
    std::vector<std::vector<std::string>> rows;
    sqlite3* db = nullptr;
    sqlite3_stmt* stmt = nullptr;
    // If opening or preparing fails, the test gets a non-fatal failure with SQLite's message and
    // the query text, and the function returns no rows.
    if (sqlite3_open_v2(dbPath.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << sqlite3_errmsg(db) << " in " << sql;
    } else {
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            std::vector<std::string> row;
            for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
                // A SQL NULL gives a null text pointer and becomes the literal "<null>". Any other
                // value is copied using its byte count from sqlite3_column_bytes, which is read
                // after the text as SQLite requires.
                const auto* text = sqlite3_column_text(stmt, i);
                row.push_back(text == nullptr ? "<null>"
                                              : std::string(reinterpret_cast<const char*>(text),
                                                            static_cast<std::size_t>(
                                                                sqlite3_column_bytes(stmt, i))));
            }
            rows.push_back(row);
        }
    }
    // These calls run on every path. Both accept a null handle, so a failed open or prepare still
    // releases whatever was allocated.
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return rows;
}

std::vector<std::string> queryColumn(const std::string& dbPath, const std::string& sql) {
    std::vector<std::string> column;
    // row.at(0) throws std::out_of_range for a row with no columns.
    for (const auto& row : queryRows(dbPath, sql)) column.push_back(row.at(0));
    return column;
}
