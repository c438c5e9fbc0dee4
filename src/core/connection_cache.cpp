#include "core/connection_cache.h"

#include <sqlite3.h>

#include <algorithm>
#include <vector>

#include "core/file_identity.h"

namespace core {

namespace {

struct Kept {
    std::string path;
    ConnectionUse use;
    sqlite3* db;
    FileIdentity file;
    bool inUse;
};

// How many caches are alive on this thread: they share the kept connections.
thread_local int caches = 0;
thread_local std::vector<Kept> kept;

std::vector<Kept>::iterator closeKept(std::vector<Kept>::iterator at) {
    sqlite3_close(at->db);
    return kept.erase(at);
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
    kept.push_back({path, use, db, file, true});
    return true;
}

void giveBack(sqlite3* db) {
    const auto it =
        std::find_if(kept.begin(), kept.end(), [db](const Kept& k) { return k.db == db; });
    if (it == kept.end()) return;
    it->inUse = false;
    // Kept only when idle: a transaction left open would hold its lock, and a
    // statement left open its read transaction, for the life of the cache.
    if (caches == 0 || sqlite3_get_autocommit(db) == 0 || sqlite3_next_stmt(db, nullptr) != nullptr)
        closeKept(it);
}

}  // namespace connection_cache

}  // namespace core
