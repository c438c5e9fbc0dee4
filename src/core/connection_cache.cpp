#include "core/connection_cache.h"

#include <sqlite3.h>

#include <algorithm>
#include <vector>

#include "core/file_identity.h"

namespace core {

namespace {

struct KeptStatement {
    std::string sql;
    sqlite3_stmt* stmt;
};

// How many statements a connection keeps: those of the operations of one step
// of the reader, with room to spare.
constexpr std::size_t kKeptStatements = 16;

struct Kept {
    std::string path;
    ConnectionUse use;
    sqlite3* db;
    FileIdentity file;
    bool inUse;
    std::vector<KeptStatement> statements;  // the most recently used last
};

// How many caches are alive on this thread: they share the kept connections.
thread_local int caches = 0;
thread_local std::vector<Kept> kept;

std::vector<Kept>::iterator closeKept(std::vector<Kept>::iterator at) {
    for (const KeptStatement& statement : at->statements) sqlite3_finalize(statement.stmt);
    sqlite3_close(at->db);
    return kept.erase(at);
}

std::vector<Kept>::iterator keptOf(sqlite3* db) {
    return std::find_if(kept.begin(), kept.end(), [db](const Kept& k) { return k.db == db; });
}

// Whether db has a statement open that it does not keep (the kept ones are
// reset, so none of them reads).
bool hasOpenStatement(const Kept& k) {
    std::size_t open = 0;
    for (sqlite3_stmt* stmt = sqlite3_next_stmt(k.db, nullptr); stmt != nullptr;
         stmt = sqlite3_next_stmt(k.db, stmt))
        ++open;
    return open != k.statements.size();
}

}  // namespace

ConnectionCache::ConnectionCache() { ++caches; }

ConnectionCache::~ConnectionCache() {
    if (--caches == 0) closeAll();
}

void ConnectionCache::closeAll() {
    // A connection still in use is closed by its user.
    for (auto it = kept.begin(); it != kept.end();) it = it->inUse ? it + 1 : closeKept(it);
}

namespace connection_cache {

sqlite3* take(const std::string& path, ConnectionUse use) {
    if (caches == 0) return nullptr;
    const auto it = std::find_if(kept.begin(), kept.end(), [&](const Kept& k) {
        return k.path == path && k.use == use && !k.inUse;
    });
    if (it == kept.end()) return nullptr;
    FileIdentity now;
    if (!identify(path, now) || !(now == it->file)) {
        closeKept(it);
        return nullptr;
    }
    it->inUse = true;
    return it->db;
}

bool adopt(const std::string& path, ConnectionUse use, sqlite3* db) {
    if (caches == 0) return false;
    const bool slotTaken = std::any_of(
        kept.begin(), kept.end(), [&](const Kept& k) { return k.path == path && k.use == use; });
    FileIdentity file;
    if (slotTaken || !identify(path, file)) return false;
    kept.push_back({path, use, db, file, true, {}});
    return true;
}

void giveBack(sqlite3* db) {
    const auto it = keptOf(db);
    if (it == kept.end()) return;
    it->inUse = false;
    // Kept only when idle: a transaction left open would hold its lock, and a
    // statement left open its read transaction, for the life of the cache.
    if (caches == 0 || sqlite3_get_autocommit(db) == 0 || hasOpenStatement(*it)) closeKept(it);
}

sqlite3_stmt* takeStatement(sqlite3* db, const std::string& sql) {
    const auto it = keptOf(db);
    if (it == kept.end()) return nullptr;
    auto& statements = it->statements;
    const auto found = std::find_if(statements.begin(), statements.end(),
                                    [&](const KeptStatement& k) { return k.sql == sql; });
    if (found == statements.end()) return nullptr;
    sqlite3_stmt* stmt = found->stmt;
    statements.erase(found);
    return stmt;
}

bool keepStatement(sqlite3* db, const std::string& sql, sqlite3_stmt* stmt) {
    const auto it = keptOf(db);
    if (it == kept.end() || stmt == nullptr) return false;
    auto& statements = it->statements;
    // One of each text: a second one, prepared while the first was in use, goes.
    if (std::any_of(statements.begin(), statements.end(),
                    [&](const KeptStatement& k) { return k.sql == sql; }))
        return false;
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    if (statements.size() == kKeptStatements) {
        sqlite3_finalize(statements.front().stmt);
        statements.erase(statements.begin());
    }
    statements.push_back({sql, stmt});
    return true;
}

}  // namespace connection_cache

}  // namespace core
