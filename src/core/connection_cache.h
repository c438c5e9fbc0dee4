// Connections to the law database kept open between operations.
//
// Opening a connection is cheap, but its first statement makes SQLite read the
// whole schema, and a law database of thousands of acts has tens of thousands
// of schema entries: a connection per operation would spend most of every step
// there. While a ConnectionCache is alive, a Database opened on the thread that
// made it reuses the connection that an earlier operation left, one per path
// and purpose; without one, every Database opens and closes its own.
//
// A kept connection sees every change another connection or process makes:
// it holds no transaction between operations, so each statement starts a read
// transaction of its own, and SQLite then notices a changed file (its change
// counter) and a changed schema (its schema cookie) by itself. What SQLite
// cannot notice is the file being deleted or replaced by another file under
// the same path: its connection would go on reading the old file. So before a
// kept connection is reused, the path is looked at again: when it is gone or
// names another file than the one the connection opened, the connection is
// closed and a new one opened as if none had been kept (a missing file is then
// created or refused exactly as without the cache).
#pragma once

#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace core {

// What a kept connection serves. An update run sets up its connection for the
// run (a guard, a write transaction), so it never shares one with the readers.
enum class ConnectionUse { Operations, UpdateRun };

class ConnectionCache {
public:
    // Keeps connections on the calling thread from now on. Several caches of
    // one thread share the kept connections.
    ConnectionCache();
    // When it is the thread's last cache, closes the kept connections.
    ~ConnectionCache();
    ConnectionCache(const ConnectionCache&) = delete;
    ConnectionCache& operator=(const ConnectionCache&) = delete;

    // Closes the kept connections now (the next operations open new ones).
    void closeAll();
};

namespace connection_cache {

// A kept connection for path and use that is free and still opens the file at
// path, marked in use; null when there is none (or no cache on this thread).
sqlite3* take(const std::string& path, ConnectionUse use);

// Offers a connection just opened on path: true when the cache keeps it (it is
// then in use until giveBack), false when the caller keeps closing its own.
bool adopt(const std::string& path, ConnectionUse use, sqlite3* db);

// Ends a use of a kept connection. A connection left inside a transaction or
// with a statement still open (other than the ones it keeps) is closed rather
// than kept.
void giveBack(sqlite3* db);

// A kept connection also keeps the statements its operations prepared, a few
// of the last ones, so that an operation run again does not prepare its text
// anew. SQLite prepares a kept statement again by itself after the schema
// changed.

// A statement kept on db for exactly sql, now the caller's; null when none is
// (or db is not a kept connection).
sqlite3_stmt* takeStatement(sqlite3* db, const std::string& sql);

// Hands a statement of db back after use: reset (which ends its read) and with
// its parameters cleared, it is kept for the next operation that runs sql.
// False when it is not kept: the caller then finalizes it.
bool keepStatement(sqlite3* db, const std::string& sql, sqlite3_stmt* stmt);

}  // namespace connection_cache

}  // namespace core
