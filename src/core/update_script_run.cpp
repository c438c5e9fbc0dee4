#include "core/update_script_run.h"

#include <sqlite3.h>
#include <strings.h>

#include <cstdio>
#include <cstring>

#include "core/database.h"

namespace core {

int confineToLawDatabase(void* guard, int action, const char* arg3, const char* arg4, const char*,
                         const char*) {
    switch (action) {
        case SQLITE_ATTACH:
        case SQLITE_DETACH:
            return SQLITE_DENY;
        case SQLITE_TRANSACTION:
        case SQLITE_SAVEPOINT:
            return guard != nullptr && static_cast<StatementGuard*>(guard)->allowOwnStatements
                       ? SQLITE_OK
                       : SQLITE_DENY;
        case SQLITE_PRAGMA:
            // Reading the schema version is harmless; writing it can corrupt the file.
            return arg3 != nullptr && arg4 != nullptr && strcasecmp(arg3, "schema_version") == 0
                       ? SQLITE_DENY
                       : SQLITE_OK;
        case SQLITE_FUNCTION:
            // SQLite passes a function's name in the fourth argument.
            return arg4 != nullptr && std::strcmp(arg4, "load_extension") == 0 ? SQLITE_DENY
                                                                               : SQLITE_OK;
        default:
            return SQLITE_OK;
    }
}

UpdateScriptRun::UpdateScriptRun(const std::string& dbPath) {
    try {
        db_ = std::make_unique<Database>(dbPath, Database::Open::ExistingOnly,
                                         ConnectionUse::UpdateRun);
    } catch (const DatabaseError& error) {
        failure_ = error.what();
        failureCode_ = error.code();
        return;
    }
    sqlite3* db = db_->handle();
    if (sqlite3_db_readonly(db, "main") == 1) {
        failure_ = describeFailure(SQLITE_READONLY);
        failureCode_ = SQLITE_READONLY;
        return;
    }
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
    sqlite3_limit(db, SQLITE_LIMIT_ATTACHED, 0);
    sqlite3_set_authorizer(db, confineToLawDatabase, &guard_);
    // Takes the write lock now (waiting for it up to the busy timeout), so that
    // no statement meets another writer half way.
    own("BEGIN IMMEDIATE");
}

UpdateScriptRun::~UpdateScriptRun() {
    if (db_ && !committed_ && sqlite3_get_autocommit(db_->handle()) == 0) own("ROLLBACK");
    // The connection may be kept for the next run: the guard goes with this one.
    if (db_) sqlite3_set_authorizer(db_->handle(), nullptr, nullptr);
}

sqlite3* UpdateScriptRun::handle() const { return db_ ? db_->handle() : nullptr; }

bool UpdateScriptRun::own(const char* sql) {
    guard_.allowOwnStatements = true;
    const int rc = sqlite3_exec(db_->handle(), sql, nullptr, nullptr, nullptr);
    guard_.allowOwnStatements = false;
    if (rc != SQLITE_OK && !stopped()) stop(rc);
    return rc == SQLITE_OK;
}

void UpdateScriptRun::stop(int code) {
    sqlite3* db = db_->handle();
    failure_ = describeFailure(code, sqlite3_errmsg(db));
    failureCode_ = code;
    if (sqlite3_get_autocommit(db) == 0) own("ROLLBACK");
}

bool UpdateScriptRun::run(std::string_view statement) {
    if (stopped()) return false;
    // SQLite would stop reading at a NUL and run only the text before it.
    if (statement.find('\0') != std::string_view::npos) return true;
    sqlite3* db = db_->handle();
    // Like sqlite3_exec, each statement of the text in turn up to the first that
    // fails; each inside a savepoint, so that a failing one leaves no trace.
    const char* at = statement.data();
    const char* const end = statement.data() + statement.size();
    while (at < end) {
        sqlite3_stmt* stmt = nullptr;
        const char* next = nullptr;
        int rc = sqlite3_prepare_v2(db, at, static_cast<int>(end - at), &stmt, &next);
        const bool prepared = stmt != nullptr;  // not for white space or a comment
        if (rc == SQLITE_OK && prepared) {
            if (!own("SAVEPOINT script_statement")) {
                sqlite3_finalize(stmt);
                return false;
            }
            while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            }
            if (rc == SQLITE_DONE) rc = SQLITE_OK;
        }
        sqlite3_finalize(stmt);
        if (rc != SQLITE_OK) return settleFailure(rc, prepared);
        if (prepared) {
            if (!own("RELEASE script_statement")) return false;
            changed_ = true;
        }
        if (next == nullptr || next <= at) break;
        at = next;
    }
    std::fputs("Operation done successfully\n", stdout);
    return true;
}

bool UpdateScriptRun::settleFailure(int rc, bool inSavepoint) {
    if (isEnvironmentFailure(rc)) {
        stop(rc);
        return false;
    }
    if (sqlite3_get_autocommit(db_->handle()) != 0) {
        // A statement's conflict clause (OR ROLLBACK) ended the whole transaction.
        failure_ = "a statement of the update rolled the update back (" +
                   std::string(sqlite3_errmsg(db_->handle())) + ")";
        failureCode_ = rc;
        return false;
    }
    return !inSavepoint || (own("ROLLBACK TO script_statement") && own("RELEASE script_statement"));
}

bool UpdateScriptRun::commit() {
    if (stopped()) return false;
    // Nothing ran: committing would still write the header of an empty file.
    if (!own(changed_ ? "COMMIT" : "ROLLBACK")) return false;
    committed_ = true;
    return true;
}

}  // namespace core
