// One connection to the law database for the length of one operation, and the
// way every operation reads and writes through it:
//  - opening uses SQLite's default mode; a file that cannot be opened ends the
//    process with status 1 (one line on standard error names the path);
//  - every step of a read is preceded by the trace "In select while\n" on
//    standard output, and a read ends at the first step that yields no row;
//  - a write runs between "BEGIN TRANSACTION;" and "END TRANSACTION;", traces
//    "Operation done successfully\n" on success and drops any error.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace core {

// A value bound to a statement parameter.
using SqlValue = std::variant<std::string, std::int64_t>;

// Table names go into statements as quoted identifiers.
std::string quoteIdentifier(const std::string& name);

// One row of a running statement.
// Binds params to the statement's parameters 1, 2, ... in order.
void bindAll(sqlite3_stmt* stmt, const std::vector<SqlValue>& params);

class Row {
public:
    explicit Row(sqlite3_stmt* stmt) : stmt_(stmt) {}
    std::string text(int column) const;  // UTF-8; NULL reads as the empty text
    // The same without a copy; valid until the statement steps on.
    std::string_view textView(int column) const;
    std::int64_t integer(int column) const;  // NULL reads as 0
    bool isNull(int column) const;

private:
    sqlite3_stmt* stmt_;
};

class Statement;

class Database {
public:
    explicit Database(const std::string& path);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Runs a query and hands each row to onRow.
    void read(const std::string& sql, const std::vector<SqlValue>& params,
              const std::function<void(const Row&)>& onRow);

    // Runs sql (with params, or as a whole text of statements when params is
    // empty) in a transaction of its own. Returns whether the statement succeeded;
    // errorMessage, when given, receives SQLite's error text on failure.
    bool write(const std::string& sql, const std::vector<SqlValue>& params = {},
               std::string* errorMessage = nullptr);

    // Closes now; returns SQLite's result code of the close.
    int close();

    sqlite3* handle() const { return db_; }

private:
    sqlite3* db_ = nullptr;
};

// A prepared statement that is stepped by hand (for loops that write while a
// select stays open). A statement that cannot be prepared yields no rows.
class Statement {
public:
    Statement(Database& db, const std::string& sql, const std::vector<SqlValue>& params = {});
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Writes the trace, steps, and tells whether a row is there.
    bool step();
    Row row() const { return Row(stmt_); }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

}  // namespace core
