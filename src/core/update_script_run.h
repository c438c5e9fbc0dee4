// One database update script applied whole or not at all: its statements run on
// one connection inside one transaction, each inside a savepoint of its own.
//  - A statement that fails because of what it says (an SQL error, a broken
//    constraint, a statement the guard refuses) is rolled back to its savepoint
//    and the run goes on with the next one.
//  - A failure of the surroundings (a lock held past the busy timeout, a
//    read-only or missing file, a full disk, an I/O error, too little memory, a
//    damaged file) stops the run and rolls the whole script back.
// The law database is never created: a missing file is a failure of the run.
#pragma once

#include <memory>
#include <string>
#include <string_view>

struct sqlite3;

namespace core {

class Database;

// What a statement of an update script may not do: reach another database
// (ATTACH, DETACH), load an extension, control the transaction (BEGIN, COMMIT,
// END, ROLLBACK, SAVEPOINT, RELEASE) or write the schema version. The run's own
// transaction statements pass while allowOwnStatements is set.
struct StatementGuard {
    bool allowOwnStatements = false;
};

// An sqlite3_set_authorizer callback over a StatementGuard (which may be null).
int confineToLawDatabase(void* guard, int action, const char* arg3, const char* arg4,
                         const char* database, const char* trigger);

class UpdateScriptRun {
public:
    // Opens the database at dbPath for reading and writing and begins the
    // transaction; a failure leaves the run stopped (see failure()).
    explicit UpdateScriptRun(const std::string& dbPath);
    ~UpdateScriptRun();  // rolls back what was not committed
    UpdateScriptRun(const UpdateScriptRun&) = delete;
    UpdateScriptRun& operator=(const UpdateScriptRun&) = delete;

    // Runs one statement; on success writes "Operation done successfully\n" to
    // standard output. Returns false once the run has stopped.
    bool run(std::string_view statement);

    // Commits everything run; false (and everything rolled back) when the run
    // had stopped or the commit fails.
    bool commit();

    bool stopped() const { return !failure_.empty(); }
    // Why the run stopped, in plain words; empty while it goes on.
    const std::string& failure() const { return failure_; }
    // SQLite's result code of the failure; 0 while the run goes on.
    int failureCode() const { return failureCode_; }

    // The connection, for tests that set it up further (PRAGMA max_page_count);
    // null when the file could not be opened.
    sqlite3* handle() const;

private:
    bool own(const char* sql);  // runs a statement of the run itself
    void stop(int code);        // records the failure and rolls everything back
    // After a statement failed with rc: goes on past a failure of the statement
    // (undoing it), stops at one of the surroundings. Whether the run goes on.
    bool settleFailure(int rc, bool inSavepoint);

    std::unique_ptr<Database> db_;
    StatementGuard guard_;
    std::string failure_;
    int failureCode_ = 0;
    bool changed_ = false;  // a statement other than a blank one succeeded
    bool committed_ = false;
};

}  // namespace core
