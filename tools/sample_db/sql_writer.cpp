/*
 * Keeps one SQLite connection with one open transaction from construction until commit. Statements
 * are prepared on first use and cached by their text until commit or destruction.
 */
#include "sql_writer.h"

#include <sqlite3.h>

#include <stdexcept>

namespace sample_db {

SqlWriter::SqlWriter(const std::string& path) : path_(path) {
    // sqlite3_open can return a handle even on failure, so the message is read from it and the
    // handle is closed before throwing.
    if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK) {
        const std::string message = sqlite3_errmsg(db_);
        sqlite3_close(db_);
        db_ = nullptr;
        throw std::runtime_error(path + ": " + message);
    }
    exec("BEGIN");
}

SqlWriter::~SqlWriter() {
    // Statements are finalized before the close, because SQLite will not close a connection that
    // still has prepared statements.
    for (auto& entry : statements_) sqlite3_finalize(entry.second);
    if (db_ != nullptr) {
        // db_ is still set only when commit() never ran, so whatever was written is discarded.
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
    }
}

void SqlWriter::fail(const std::string& sql) const {
    throw std::runtime_error(path_ + ": " + sqlite3_errmsg(db_) + " in: " + sql);
}

void SqlWriter::exec(const std::string& sql) {
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) fail(sql);
}

void SqlWriter::run(const std::string& sql, const std::vector<core::SqlValue>& values) {
    // The first use of a text inserts a null entry, so the statement is prepared only then.
    sqlite3_stmt*& stmt = statements_[sql];
    if (stmt == nullptr && sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
        fail(sql);
    core::bindAll(stmt, values);
    const int rc = sqlite3_step(stmt);
    // Resetting lets the cached statement run again. Anything other than SQLITE_DONE, such as a
    // row being returned, counts as a failure.
    sqlite3_reset(stmt);
    if (rc != SQLITE_DONE) fail(sql);
}

void SqlWriter::commit() {
    exec("COMMIT");
    for (auto& entry : statements_) sqlite3_finalize(entry.second);
    statements_.clear();
    sqlite3_close(db_);
    // Clearing db_ keeps the destructor from rolling back or closing the handle a second time.
    db_ = nullptr;
}

}  // namespace sample_db
