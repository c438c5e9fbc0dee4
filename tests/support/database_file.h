// A law database file seen from outside the core: its bytes, statements run on it
// directly, and another connection that holds a write lock on it.
#pragma once

#include <set>
#include <string>
#include <vector>

struct sqlite3;

std::string fileBytes(const std::string& path);
void writeFileBytes(const std::string& path, const std::string& bytes);

// Runs one or more statements; fails the test on an error.
void runSql(const std::string& path, const std::string& sql);

// The first column of every row of a query, as text ("<null>" for NULL); fails
// the test when the query cannot run.
std::vector<std::string> columnOf(const std::string& path, const std::string& sql);

// The outcome of PRAGMA integrity_check: "ok" for a sound file.
std::string integrityCheck(const std::string& path);

// Every table's schema and rows, in stored order, leaving out the tables named.
std::string contentsExcept(const std::string& path, const std::set<std::string>& leftOut);

// A new database at `to` whose text encoding is UTF-16 with the schema and rows
// of `from`.
void copyAsUtf16(const std::string& from, const std::string& to);

// Another connection in a write transaction for as long as it lives: a pending
// write (a RESERVED lock, under which others still read) or BEGIN EXCLUSIVE
// (under which nobody else reads either). Rolled back at the end.
class WriteLock {
public:
    WriteLock(const std::string& path, bool exclusive);
    ~WriteLock();
    WriteLock(const WriteLock&) = delete;
    WriteLock& operator=(const WriteLock&) = delete;

private:
    sqlite3* db_ = nullptr;
};
