/*
 * Wraps SQLite for the law database. A Database first asks connection_cache for a kept connection
 * and otherwise opens and sets up its own, then offers it to the cache. A Statement likewise takes
 * a kept prepared statement for the same text or prepares one, binds through bindAll, and on
 * destruction hands it back or finalizes it. Row reads the current row of whatever statement it
 * points at. Failures pass through isEnvironmentFailure and describeFailure, which mask codes to
 * their primary part so that extended codes fall into the same cases.
 */
#include "core/database.h"

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace core {

namespace {
// Writes the text exactly as given to standard output, with no newline added; callers pass the
// full trace lines the header promises.
void trace(const char* line) { std::fputs(line, stdout); }
constexpr char kReadStep[] = "In select while\n";

void configureSqlite() {
    // A function-local static runs its initializer once per process, even when several threads
    // open Databases at the same moment, because C++ initializes such statics under a lock.
    static const bool configured = [] {
        // SQLite's count of the memory it holds takes one lock for the whole
        // process at every allocation, and connections reading on several
        // threads at once (span_reading.h) would spend their time waiting for
        // it. Nothing here reads that count. Only possible before SQLite's
        // first use in the process; later it changes nothing.
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
        return true;
    }();
    (void)configured;
}
}  // namespace

// SQLite numbers parameters from 1, so params[0] goes to slot 1: for {"x", 5}, "x" is bound to ?1
// and 5 to ?2.
void bindAll(sqlite3_stmt* stmt, const std::vector<SqlValue>& params) {
    for (std::size_t i = 0; i < params.size(); ++i) {
        const int slot = static_cast<int>(i) + 1;
        // Text is bound with its explicit size, so embedded NUL bytes are kept, and with
        // SQLITE_TRANSIENT, so SQLite copies it and the binding outlives params. Any other
        // alternative is the int64 one, the only other type SqlValue holds.
        if (const auto* text = std::get_if<std::string>(&params[i]))
            sqlite3_bind_text(stmt, slot, text->data(), static_cast<int>(text->size()),
                              SQLITE_TRANSIENT);
        else
            sqlite3_bind_int64(stmt, slot, std::get<std::int64_t>(params[i]));
    }
}

void traceReadSteps(std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) trace(kReadStep);
}

// Doubles every double quote and wraps the whole in double quotes, SQL's rule for identifiers: a"b
// becomes "a""b", so the name cannot close the identifier early.
std::string quoteIdentifier(const std::string& name) {
    std::string quoted = "\"";
    for (char c : name) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

std::string Row::text(int column) const { return std::string(textView(column)); }

std::string_view Row::textView(int column) const {
    // As text, so that SQLite converts a database stored in UTF-16 to UTF-8; the
    // size is asked after the text, as SQLite requires.
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    // A NULL column gives a null pointer, read as the empty view; text() then yields the empty
    // string.
    if (bytes == nullptr) return {};
    return {bytes, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column))};
}

std::int64_t Row::integer(int column) const { return sqlite3_column_int64(stmt_, column); }

bool Row::isNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }

bool isEnvironmentFailure(int resultCode) {
    // The low byte is the primary code, so extended codes such as SQLITE_IOERR_READ or
    // SQLITE_BUSY_SNAPSHOT match their primary case.
    switch (resultCode & 0xff) {
        case SQLITE_PERM:
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_NOMEM:
        case SQLITE_READONLY:
        case SQLITE_INTERRUPT:
        case SQLITE_IOERR:
        case SQLITE_CORRUPT:
        case SQLITE_FULL:
        case SQLITE_CANTOPEN:
        case SQLITE_PROTOCOL:
        case SQLITE_NOTADB:
            return true;
        default:
            return false;
    }
}

std::string describeFailure(int resultCode, const std::string& sqliteMessage) {
    std::string words;
    switch (resultCode & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            words = "the law database is in use by another program";
            break;
        case SQLITE_READONLY:
        case SQLITE_PERM:
            // Compares the full code rather than the masked one, because only the extended
            // SQLITE_READONLY_DIRECTORY tells that the folder, not the file, cannot be written.
            words = resultCode == SQLITE_READONLY_DIRECTORY
                        ? "the folder of the law database cannot be written (it is read-only)"
                        : "the law database cannot be written (it is read-only)";
            break;
        case SQLITE_FULL:
            words = "the disk is full";
            break;
        case SQLITE_IOERR:
            words = "the law database could not be read or written (input/output error)";
            break;
        case SQLITE_CANTOPEN:
            words = "the law database could not be opened";
            break;
        case SQLITE_NOMEM:
            words = "there is not enough memory";
            break;
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
            words = "the law database is damaged";
            break;
        default:
            // Codes with no wording of their own fall back to SQLite's own text for the code.
            words = sqlite3_errstr(resultCode);
            break;
    }
    // The message is appended only when it adds something; for a code that reaches the default
    // case with a message equal to sqlite3_errstr's text, the text would otherwise appear twice.
    if (!sqliteMessage.empty() && sqliteMessage != words) words += " (" + sqliteMessage + ")";
    return words;
}

Database::Database(const std::string& path, Open mode, ConnectionUse use) {
    // Runs before anything opens a connection, so the setting can still take effect at SQLite's
    // first use.
    configureSqlite();
    db_ = connection_cache::take(path, use);
    // A kept connection already got the busy timeout and extended codes when this constructor
    // first opened it, so that setup is skipped.
    if (db_ != nullptr) {
        kept_ = true;
        return;
    }
    if (mode == Open::ExistingOnly) {
        std::error_code ignored;
        // Opening with SQLITE_OPEN_READWRITE and without SQLITE_OPEN_CREATE never creates the
        // file; checking first gives an error that names the missing file.
        if (!std::filesystem::exists(path, ignored))
            throw DatabaseError(SQLITE_CANTOPEN, "the law database " + path + " is missing");
        const int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr);
        if (rc != SQLITE_OK) {
            // SQLite hands back a handle even on most failed opens; its message is read before it
            // is closed, and a null handle gives no message (sqlite3_close accepts null).
            const std::string message = db_ != nullptr ? sqlite3_errmsg(db_) : "";
            sqlite3_close(db_);
            db_ = nullptr;
            throw DatabaseError(rc, describeFailure(rc, message) + ": " + path);
        }
    } else if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK) {
        sqlite3_close(db_);
        std::fprintf(stderr, "Statora: cannot open the law database %s\n", path.c_str());
        std::exit(1);
    }
    // Without a timeout, a lock held by another connection would fail at once with SQLITE_BUSY.
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    // Extended codes let describeFailure tell SQLITE_READONLY_DIRECTORY from plain
    // SQLITE_READONLY.
    sqlite3_extended_result_codes(db_, 1);
    // When the cache declines, kept_ stays false and close() closes the handle itself.
    kept_ = connection_cache::adopt(path, use, db_);
}

Database::~Database() { close(); }

int Database::close() {
    // A kept connection is handed back instead of closed, and the result is reported as SQLITE_OK.
    if (kept_) {
        connection_cache::giveBack(db_);
        db_ = nullptr;
        kept_ = false;
        return SQLITE_OK;
    }
    // A second close, such as the destructor's after an explicit close(), passes a null db_, which
    // sqlite3_close accepts.
    const int rc = sqlite3_close(db_);
    db_ = nullptr;
    return rc;
}

void Database::read(const std::string& sql, const std::vector<SqlValue>& params,
                    const std::function<void(const Row&)>& onRow) {
    // The Statement's destructor returns or finalizes the statement both when the loop ends and
    // when onRow throws.
    Statement statement(*this, sql, params);
    while (statement.step()) onRow(statement.row());
}

bool Database::write(const std::string& sql, const std::vector<SqlValue>& params,
                     std::string* errorMessage) {
    sqlite3_exec(db_, "BEGIN TRANSACTION;", nullptr, nullptr, nullptr);
    bool ok = false;
    if (sql.find('\0') != std::string::npos) {
        // SQLite would stop reading at the NUL and run only the text before it.
        if (errorMessage != nullptr) *errorMessage = "statement holds a NUL byte";
    } else if (params.empty()) {
        char* error = nullptr;
        // With no params sqlite3_exec may run several statements separated by semicolons, stopping
        // at the first that fails; its error text is allocated by SQLite and released with
        // sqlite3_free, which accepts null.
        ok = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) == SQLITE_OK;
        if (!ok && errorMessage != nullptr && error != nullptr) *errorMessage = error;
        sqlite3_free(error);
    } else {
        sqlite3_stmt* stmt = nullptr;
        // Only the first statement of sql is compiled here; any text after it is not run.
        if (sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), &stmt, nullptr) ==
            SQLITE_OK) {
            bindAll(stmt, params);
            // A write succeeds only when its single step reports SQLITE_DONE; a statement that
            // returns a row yields SQLITE_ROW and counts as failed.
            ok = sqlite3_step(stmt) == SQLITE_DONE;
        }
        if (!ok && errorMessage != nullptr) *errorMessage = sqlite3_errmsg(db_);
        // When preparing fails stmt stays null, which sqlite3_finalize accepts.
        sqlite3_finalize(stmt);
    }
    if (ok) trace("Operation done successfully\n");
    sqlite3_exec(db_, "END TRANSACTION;", nullptr, nullptr, nullptr);
    return ok;
}

Statement::Statement(Database& db, const std::string& sql, const std::vector<SqlValue>& params)
    : db_(db.handle()), sql_(sql) {
    // Reusing a kept statement skips preparing, and result_ then stays 0, which is SQLITE_OK.
    stmt_ = connection_cache::takeStatement(db_, sql);
    if (stmt_ == nullptr)
        result_ =
            sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), &stmt_, nullptr);
    // Binding is skipped when preparing failed or when sql held no statement at all, in which case
    // SQLite leaves stmt_ null with SQLITE_OK.
    if (result_ == SQLITE_OK && stmt_ != nullptr) bindAll(stmt_, params);
}

Statement::~Statement() {
    if (!connection_cache::keepStatement(db_, sql_, stmt_)) sqlite3_finalize(stmt_);
}

bool Statement::step() {
    // The trace comes before the null check, so a statement that could not be prepared still
    // writes one trace line for its single, empty step.
    trace(kReadStep);
    if (stmt_ == nullptr) return false;
    result_ = sqlite3_step(stmt_);
    // SQLITE_DONE and every error end a loop alike; failed() tells them apart afterwards.
    return result_ == SQLITE_ROW;
}

bool Statement::failed() const {
    return result_ != SQLITE_OK && result_ != SQLITE_ROW && result_ != SQLITE_DONE;
}

void Statement::throwIfEnvironmentFailed() const {
    // sqlite3_errmsg describes the connection's most recent failure, which is this statement's
    // last prepare or step.
    if (failed() && isEnvironmentFailure(result_))
        throw DatabaseError(result_, describeFailure(result_, sqlite3_errmsg(db_)));
}

}  // namespace core
