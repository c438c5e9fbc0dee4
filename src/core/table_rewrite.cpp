#include "core/table_rewrite.h"

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <unordered_set>
#include <utility>

#include "core/database.h"

namespace core {

namespace {
std::function<void(sqlite3*)>& connectionSetup() {
    static std::function<void(sqlite3*)> setup;
    return setup;
}

[[noreturn]] void fail(sqlite3* db, int code) {
    throw DatabaseError(code, describeFailure(code, sqlite3_errmsg(db)));
}

void runOwn(sqlite3* db, const char* sql) {
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) fail(db, rc);
}

// The update of one row's texts by its key, prepared once for the whole walk.
class RowUpdate {
public:
    RowUpdate(sqlite3* db, const TableRewrite& rewrite) : db_(db) {
        sql_ = "update " + quoteIdentifier(rewrite.table) + " set ";
        for (std::size_t i = 0; i < rewrite.textColumns.size(); ++i)
            sql_ += (i == 0 ? "" : ", ") + rewrite.textColumns[i] + " = ?";
        sql_ += " where " + rewrite.keyColumn + " = ?";
    }
    ~RowUpdate() { sqlite3_finalize(stmt_); }
    RowUpdate(const RowUpdate&) = delete;
    RowUpdate& operator=(const RowUpdate&) = delete;

    // Returns SQLite's result (SQLITE_DONE on success); error receives its message.
    int run(const std::vector<SqlValue>& values, std::string& error) {
        if (stmt_ == nullptr) {
            const int rc = sqlite3_prepare_v2(db_, sql_.c_str(), -1, &stmt_, nullptr);
            if (rc != SQLITE_OK) {
                error = sqlite3_errmsg(db_);
                sqlite3_finalize(stmt_);
                stmt_ = nullptr;
                return rc;
            }
        }
        bindAll(stmt_, values);
        const int rc = sqlite3_step(stmt_);
        if (rc != SQLITE_DONE) error = sqlite3_errmsg(db_);
        sqlite3_reset(stmt_);
        return rc;
    }

private:
    sqlite3* db_;
    std::string sql_;
    sqlite3_stmt* stmt_ = nullptr;
};

std::string textOrBlank(const Row& row, int column) {
    return row.isNull(column) ? std::string(" ") : row.text(column);
}

// The walk itself, inside the transaction; throws DatabaseError for a failure
// that ends the table's rewrite. Its statements are finalized when it returns.
void rewriteRows(Database& db, const TableRewrite& rewrite, const RowTransform& transform,
                 const MessageLog* failureLog) {
    Statement select(db, rewrite.select);
    select.throwIfEnvironmentFailed();
    runOwn(db.handle(), "BEGIN IMMEDIATE");
    RowUpdate update(db.handle(), rewrite);
    // Rows meet the select once, unless an index on a rewritten column serves it;
    // a key already rewritten is then not enciphered a second time.
    std::unordered_set<int> done;
    while (select.step()) {
        const Row row = select.row();
        const int key = static_cast<int>(row.integer(rewrite.keyIndex));
        if (!done.insert(key).second) continue;

        std::vector<std::string> texts;
        for (std::size_t i = 0; i < rewrite.textColumns.size(); ++i)
            texts.push_back(textOrBlank(row, rewrite.firstTextIndex + static_cast<int>(i)));
        transform(row, texts);

        std::vector<SqlValue> values(texts.begin(), texts.end());
        values.emplace_back(std::int64_t{key});
        std::string error;
        const int rc = update.run(values, error);
        if (rc == SQLITE_DONE) {
            std::fputs("Operation done successfully\n", stdout);
            continue;
        }
        if (isEnvironmentFailure(rc)) throw DatabaseError(rc, describeFailure(rc, error));
        if (sqlite3_get_autocommit(db.handle()) != 0)
            throw DatabaseError(rc, "an update rolled back the whole table (" + error + ")");
        if (failureLog != nullptr && *failureLog) (*failureLog)("SQL error: " + error + "\n");
    }
    select.throwIfEnvironmentFailed();
}
}  // namespace

void setToolConnectionSetup(std::function<void(sqlite3*)> setup) {
    connectionSetup() = std::move(setup);
}

void rewriteTable(const std::string& dbPath, const TableRewrite& rewrite,
                  const RowTransform& transform, const MessageLog* failureLog) {
    Database db(dbPath);
    if (connectionSetup()) connectionSetup()(db.handle());
    try {
        rewriteRows(db, rewrite, transform, failureLog);
        runOwn(db.handle(), "COMMIT");
    } catch (const DatabaseError& failure) {
        // A failed statement may have ended the transaction already; a rollback
        // that cannot finish leaves a journal that the next opener plays back.
        if (sqlite3_get_autocommit(db.handle()) == 0)
            sqlite3_exec(db.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
        db.close();
        std::fflush(stdout);
        std::fprintf(stderr, "Statora: the table %s was left as it was: %s\n",
                     rewrite.table.c_str(), failure.what());
        std::exit(1);
    }
}

}  // namespace core
