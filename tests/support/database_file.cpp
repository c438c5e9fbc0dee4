/*
 * Test helpers that reach a database file from outside the code under test: they read and write
 * raw bytes, run statements, read out a column, the integrity check or a whole file's contents,
 * make a UTF-16 copy, and hold a second connection in a write transaction. Each helper opens its
 * own Connection and closes it on return, so no handle lives between calls. Query results pass
 * through rowsOf, which flattens each row to '|'-joined text; columnOf, contentsExcept and
 * copyAsUtf16 then split that text apart again. Errors are reported as non-fatal gtest failures.
 */
#include "database_file.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <iterator>
#include <sstream>

namespace {
// A connection that fails the test when the file cannot be opened.
struct Connection {
    sqlite3* db = nullptr;
    explicit Connection(const std::string& path) {
        // sqlite3_open hands back a handle even when it fails, so the destructor closes it in both
        // cases; closing a null handle does nothing.
        if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) ADD_FAILURE() << "cannot open " << path;
    }
    ~Connection() { sqlite3_close(db); }
};

// Each row of a query as its values joined by "|" (NULL as "<null>").
std::vector<std::string> rowsOf(sqlite3* db, const std::string& sql) {
    std::vector<std::string> rows;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << sqlite3_errmsg(db) << " in " << sql;
        return rows;
    }
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        std::string row;
        for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
            if (i > 0) row += '|';
            // The value is copied with the byte count from sqlite3_column_bytes, so embedded NUL
            // bytes survive that a plain C-string copy would cut off.
            row += text == nullptr
                       ? "<null>"
                       : std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, i)));
        }
        rows.push_back(row);
    }
    // Any code other than SQLITE_DONE means stepping stopped on an error, not at the end of the
    // rows.
    if (rc != SQLITE_DONE) ADD_FAILURE() << sqlite3_errmsg(db) << " in " << sql;
    sqlite3_finalize(stmt);
    return rows;
}

std::string quoted(const std::string& name) {
    std::string out = "\"";
    // Each double quote is doubled, so a name like a"b becomes "a""b" and stays one identifier.
    for (char c : name) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}
}  // namespace

std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // Binary mode leaves the bytes untranslated, and a file that cannot be opened reads as an
    // empty string.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFileBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    // On failure ASSERT_TRUE returns from this void function.
    ASSERT_TRUE(out.good()) << path;
}

void runSql(const std::string& path, const std::string& sql) {
    Connection c(path);
    char* error = nullptr;
    if (sqlite3_exec(c.db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK)
        ADD_FAILURE() << (error != nullptr ? error : "error") << " in " << sql;
    // sqlite3_exec allocates the message, and sqlite3_free also accepts the null left when there
    // was none.
    sqlite3_free(error);
}

std::vector<std::string> columnOf(const std::string& path, const std::string& sql) {
    Connection c(path);
    std::vector<std::string> column;
    for (const std::string& row : rowsOf(c.db, sql)) column.push_back(row.substr(0, row.find('|')));
    return column;
}

std::string integrityCheck(const std::string& path) {
    Connection c(path);
    std::string result;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(c.db, "PRAGMA integrity_check", -1, &stmt, nullptr) != SQLITE_OK)
        return sqlite3_errmsg(c.db);
    while (sqlite3_step(stmt) == SQLITE_ROW)
        result += reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    sqlite3_finalize(stmt);
    return result;
}

std::string contentsExcept(const std::string& path, const std::set<std::string>& leftOut) {
    Connection c(path);
    std::ostringstream out;
    for (const std::string& entry :
         rowsOf(c.db, "select name, sql from sqlite_master where type = 'table' order by name")) {
        const std::string name = entry.substr(0, entry.find('|'));
        if (leftOut.count(name) > 0) continue;
        out << entry << '\n';
        for (const std::string& row : rowsOf(c.db, "select * from " + quoted(name)))
            out << "  " << row << '\n';
    }
    return out.str();
}

void copyAsUtf16(const std::string& from, const std::string& to) {
    // SQLite attaches only databases of the main one's encoding: the rows go
    // across through bound values.
    Connection source(from), copy(to);
    sqlite3_exec(copy.db, "PRAGMA encoding = 'UTF-16le'; BEGIN", nullptr, nullptr, nullptr);
    // Tables first, each with its rows, then what refers to them.
    for (const std::string& entry :
         rowsOf(source.db,
                "select type = 'table', name, sql from sqlite_master "
                "where sql is not null order by type <> 'table', rowid")) {
        // The flag is one character, so the name starts at index 2. For '1|Acts|create table …',
        // bar is 6 and the name is 'Acts'.
        const std::size_t bar = entry.find('|', 2);
        const std::string name = entry.substr(2, bar - 2);
        if (sqlite3_exec(copy.db, entry.substr(bar + 1).c_str(), nullptr, nullptr, nullptr) !=
            SQLITE_OK)
            ADD_FAILURE() << sqlite3_errmsg(copy.db) << " in " << entry;
        // Only tables get rows copied; the other schema entries are only created.
        if (entry[0] != '1') continue;
        sqlite3_stmt* select = nullptr;
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(source.db, ("select * from " + quoted(name)).c_str(), -1, &select,
                           nullptr);
        const int columns = sqlite3_column_count(select);
        std::string values = "?";
        // One placeholder per source column, so three columns give '?, ?, ?'.
        for (int i = 1; i < columns; ++i) values += ", ?";
        sqlite3_prepare_v2(copy.db,
                           ("insert into " + quoted(name) + " values (" + values + ")").c_str(), -1,
                           &insert, nullptr);
        while (sqlite3_step(select) == SQLITE_ROW) {
            for (int i = 0; i < columns; ++i)
                sqlite3_bind_value(insert, i + 1, sqlite3_column_value(select, i));
            if (sqlite3_step(insert) != SQLITE_DONE)
                ADD_FAILURE() << sqlite3_errmsg(copy.db) << " in " << name;
            // Resetting lets the same insert run again for the next row, whose values overwrite
            // these bindings.
            sqlite3_reset(insert);
        }
        sqlite3_finalize(select);
        sqlite3_finalize(insert);
    }
    sqlite3_exec(copy.db, "COMMIT", nullptr, nullptr, nullptr);
}

WriteLock::WriteLock(const std::string& path, bool exclusive) {
    sqlite3_open(path.c_str(), &db_);
    const char* sql =
        exclusive ? "BEGIN EXCLUSIVE" : "BEGIN IMMEDIATE; update DBUpgrade set DbVersion = 99";
    EXPECT_EQ(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db_);
}

WriteLock::~WriteLock() {
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db_);
}
