// One connection to the law database for the length of one operation, and the
// way every operation reads and writes through it (while a ConnectionCache is
// alive, the connection is one kept open between operations; see
// connection_cache.h):
//  - opening uses SQLite's default mode; a file that cannot be opened ends the
//    process with status 1 (one line on standard error names the path);
//  - every connection waits up to kBusyTimeoutMs for a lock that another
//    connection holds, so a reader in another process costs a write nothing;
//  - every step of a read is preceded by the trace "In select while\n" on
//    standard output, and a read ends at the first step that yields no row;
//  - a write runs between "BEGIN TRANSACTION;" and "END TRANSACTION;", traces
//    "Operation done successfully\n" on success and drops any error.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/connection_cache.h"

struct sqlite3;
struct sqlite3_stmt;

namespace core {

// How long a statement waits for a lock that another connection holds.
constexpr int kBusyTimeoutMs = 3000;

// Whether an SQLite result code (primary or extended) is a failure of the
// database's surroundings: a lock held past the timeout, a read-only or missing
// file, a full disk, an I/O error, too little memory or a damaged file. Such a
// failure says nothing about the statement; any other failure does.
bool isEnvironmentFailure(int resultCode);

// A failure of the surroundings, in plain words for the user (SQLite's own
// message follows in parentheses when given).
std::string describeFailure(int resultCode, const std::string& sqliteMessage = {});

// A failure that an operation reports rather than drops.
class DatabaseError : public std::runtime_error {
public:
    DatabaseError(int code, const std::string& what) : std::runtime_error(what), code_(code) {}
    int code() const { return code_; }

private:
    int code_;
};

// A value bound to a statement parameter.
using SqlValue = std::variant<std::string, std::int64_t>;

// Writes the trace of count steps of a read, as Statement::step does before
// each, for rows read some other way.
void traceReadSteps(std::size_t count);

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
    enum class Open {
        CreateIfMissing,  // SQLite's default mode; a failure ends the process
        ExistingOnly,     // read and write, never create; a missing file or a failure
                          // to open throws DatabaseError
    };

    explicit Database(const std::string& path, Open mode = Open::CreateIfMissing,
                      ConnectionUse use = ConnectionUse::Operations);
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

    // Closes now (or hands a kept connection back); returns SQLite's result code
    // of the close.
    int close();

    sqlite3* handle() const { return db_; }

private:
    sqlite3* db_ = nullptr;
    bool kept_ = false;  // the connection belongs to the ConnectionCache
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

    // Whether preparing, or the last step, failed.
    bool failed() const;
    // Throws DatabaseError when preparing or the last step failed because of the
    // surroundings; a failure of the statement itself is left to the caller.
    void throwIfEnvironmentFailed() const;

private:
    sqlite3* db_ = nullptr;
    std::string sql_;
    sqlite3_stmt* stmt_ = nullptr;
    int result_ = 0;  // of preparing, then of the last step
};

}  // namespace core
