#include "core/span_reading.h"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <system_error>
#include <thread>

#include "core/file_identity.h"

namespace core {

unsigned SpanReadingLimits::defaultSpanHelpers() {
    const unsigned cores = std::thread::hardware_concurrency();
    return cores <= 1 ? 0 : std::min(cores - 1, 3u);
}

namespace span_reading {

namespace {

// Spans per reading connection: enough that a connection slowed down by
// anything (a late start, a busy core) leaves its share to the others.
constexpr std::size_t kSpansPerReader = 4;

// The rowids from first to last, both included.
struct Span {
    std::int64_t first;
    std::int64_t last;
};

std::vector<Span> cut(std::int64_t lowest, std::int64_t highest, std::size_t count) {
    const __int128 width = static_cast<__int128>(highest) - lowest + 1;
    std::vector<Span> spans;
    for (std::size_t i = 0; i < count; ++i) {
        const auto from = static_cast<std::int64_t>(lowest + width * i / count);
        const auto to = static_cast<std::int64_t>(lowest + width * (i + 1) / count - 1);
        if (to >= from) spans.push_back({from, to});
    }
    return spans;
}

// A statement prepared once per connection, run once per span.
class SpanStatement {
public:
    SpanStatement(sqlite3* db, const std::string& sql) {
        if (sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &stmt_, nullptr) !=
            SQLITE_OK) {
            sqlite3_finalize(stmt_);
            stmt_ = nullptr;
        }
    }
    ~SpanStatement() { sqlite3_finalize(stmt_); }
    SpanStatement(const SpanStatement&) = delete;
    SpanStatement& operator=(const SpanStatement&) = delete;

    bool prepared() const { return stmt_ != nullptr; }

    // Hands every row of the span over; false when a step failed (the span is
    // then to be read again). rows receives the number of rows read.
    bool read(const Span& span, std::size_t index, const Callbacks& callbacks, std::size_t& rows) {
        sqlite3_reset(stmt_);
        sqlite3_bind_int64(stmt_, 1, span.first);
        sqlite3_bind_int64(stmt_, 2, span.last);
        callbacks.beginSpan(index);
        rows = 0;
        int rc = SQLITE_OK;
        while ((rc = sqlite3_step(stmt_)) == SQLITE_ROW) {
            callbacks.readRow(index, Row(stmt_));
            ++rows;
        }
        sqlite3_reset(stmt_);
        return rc == SQLITE_DONE;
    }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

// The spans and who has read which. Each span is taken by one reader; a span a
// reader could not finish stays not done.
class SpanBoard {
public:
    explicit SpanBoard(std::vector<Span> spans)
        : spans_(std::move(spans)), done_(spans_.size()), rows_(spans_.size(), 0) {}

    std::size_t size() const { return spans_.size(); }

    // Reads spans until none is left to take or one fails; false on a failure.
    bool readWith(SpanStatement& statement, const Callbacks& callbacks) {
        for (std::size_t i = next_++; i < spans_.size(); i = next_++)
            if (!readOne(statement, i, callbacks)) return false;
        return true;
    }

    // After every reader is done: reads the spans left not done.
    bool readLeft(SpanStatement& statement, const Callbacks& callbacks) {
        for (std::size_t i = 0; i < spans_.size(); ++i)
            if (!done_[i] && !readOne(statement, i, callbacks)) return false;
        return true;
    }

    // Hands out no more spans.
    void close() { next_ = spans_.size(); }

    std::size_t rows() const {
        std::size_t all = 0;
        for (std::size_t r : rows_) all += r;
        return all;
    }

private:
    bool readOne(SpanStatement& statement, std::size_t i, const Callbacks& callbacks) {
        if (!statement.read(spans_[i], i, callbacks, rows_[i])) return false;
        done_[i] = true;
        return true;
    }

    std::vector<Span> spans_;
    std::atomic<std::size_t> next_{0};
    std::vector<char> done_;         // each written by the reader of its span only
    std::vector<std::size_t> rows_;  // likewise
};

// What tells the file a connection reads from another under the same path,
// should the path have been given to another file meanwhile: its schema cookie,
// its size in pages and the table's lowest and highest rowid.
struct Fingerprint {
    std::int64_t schemaVersion = 0;
    std::int64_t pages = 0;
    std::int64_t lowest = 0;
    std::int64_t highest = 0;
    bool operator==(const Fingerprint& o) const {
        return schemaVersion == o.schemaVersion && pages == o.pages && lowest == o.lowest &&
               highest == o.highest;
    }
};

// The fingerprint as db sees it, read inside its transaction (the first read
// takes the shared lock); false for a table without rows or without rowid, or
// when the database cannot be read.
bool fingerprintOf(sqlite3* db, const std::string& table, Fingerprint& print) {
    const std::string sql =
        "select (select schema_version from pragma_schema_version), "
        "(select page_count from pragma_page_count), min(rowid), max(rowid) from " +
        quoteIdentifier(table);
    sqlite3_stmt* stmt = nullptr;
    bool found = false;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_type(stmt, 2) == SQLITE_INTEGER) {
        print = {sqlite3_column_int64(stmt, 0), sqlite3_column_int64(stmt, 1),
                 sqlite3_column_int64(stmt, 2), sqlite3_column_int64(stmt, 3)};
        found = true;
    }
    sqlite3_finalize(stmt);
    return found;
}

// A helper's own connection: read-only, never created, no waiting for locks
// (a lock it would have to wait for is left to the calling connection).
void helpRead(const std::string& path, const FileIdentity& identity, const Fingerprint& print,
              const std::string& table, const std::string& sql, SpanBoard& board,
              const Callbacks& callbacks) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK) {
        FileIdentity opened{};
        Fingerprint seen;
        if (identify(path, opened) && opened == identity && fingerprintOf(db, table, seen) &&
            seen == print) {
            SpanStatement statement(db, sql);
            try {
                if (statement.prepared()) board.readWith(statement, callbacks);
            } catch (...) {
                // The span is left to the calling connection, which meets the
                // same failure and reports it.
            }
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    sqlite3_close(db);
}

// The calling connection's read transaction, which keeps the database as it is
// while the helpers read.
class ReadTransaction {
public:
    explicit ReadTransaction(sqlite3* db) : db_(db) {
        open_ = sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~ReadTransaction() {
        if (open_ && sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    ReadTransaction(const ReadTransaction&) = delete;
    ReadTransaction& operator=(const ReadTransaction&) = delete;
    bool open() const { return open_; }

private:
    sqlite3* db_;
    bool open_;
};

bool inWalMode(sqlite3* db) {
    sqlite3_stmt* stmt = nullptr;
    bool wal = true;  // unknown counts as WAL: no helpers
    if (sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW) {
        const auto* mode = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        wal = mode == nullptr || sqlite3_stricmp(mode, "wal") == 0;
    }
    sqlite3_finalize(stmt);
    return wal;
}

int schemaBytes(sqlite3* db) {
    int current = 0;
    int highest = 0;
    sqlite3_db_status(db, SQLITE_DBSTATUS_SCHEMA_USED, &current, &highest, 0);
    return current;
}

// Hands out no more spans and joins the helpers when the calling thread is
// done with its own, or leaves on an exception.
class Helpers {
public:
    explicit Helpers(SpanBoard& board) : board_(board) {}
    ~Helpers() {
        board_.close();
        for (std::thread& helper : threads_) helper.join();
    }
    Helpers(const Helpers&) = delete;
    Helpers& operator=(const Helpers&) = delete;

    template <class F>
    void start(F work) {
        try {
            threads_.emplace_back(std::move(work));
        } catch (const std::system_error&) {
            // One reader fewer.
        }
    }
private:
    SpanBoard& board_;
    std::vector<std::thread> threads_;
};

}  // namespace

bool run(Database& db, const Plan& plan, const Callbacks& callbacks) {
    sqlite3* handle = db.handle();
    if (plan.limits.helpers == 0 || handle == nullptr || !sqlite3_get_autocommit(handle))
        return false;
    if (inWalMode(handle)) return false;
    FileIdentity identity{};
    if (!identify(plan.path, identity)) return false;

    const ReadTransaction transaction(handle);
    Fingerprint print;
    if (!transaction.open() || !fingerprintOf(handle, plan.table, print)) return false;
    if (schemaBytes(handle) > plan.limits.maxSchemaBytes) return false;
    if (static_cast<__int128>(print.highest) - print.lowest + 1 <
        static_cast<__int128>(plan.limits.minRows))
        return false;
    // The file the calling connection reads is still the one under the path.
    FileIdentity now{};
    if (!identify(plan.path, now) || now != identity) return false;

    const std::string sql = "select " + plan.columns + " from " + quoteIdentifier(plan.table) +
                            " where rowid between ?1 and ?2";
    SpanStatement own(handle, sql);
    if (!own.prepared()) return false;

    SpanBoard board(cut(print.lowest, print.highest, (plan.limits.helpers + 1) * kSpansPerReader));
    callbacks.spanCount(board.size());
    bool read = false;
    {
        Helpers helpers(board);
        for (unsigned i = 0; i < plan.limits.helpers; ++i)
            helpers.start(
                [&] { helpRead(plan.path, identity, print, plan.table, sql, board, callbacks); });
        read = board.readWith(own, callbacks);
    }  // the helpers are done here
    // A failure of the calling connection is the caller's to meet again, the way
    // it reads the table itself.
    if (!read || !board.readLeft(own, callbacks)) return false;
    traceReadSteps(board.rows() + 1);
    return true;
}

}  // namespace span_reading

}  // namespace core
