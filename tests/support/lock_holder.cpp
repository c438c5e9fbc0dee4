#include "lock_holder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
const char* transactionOf(LockHolder::Kind kind) {
    switch (kind) {
        case LockHolder::Kind::Reading:
            return "BEGIN; select count(*) from sqlite_master";
        case LockHolder::Kind::PendingWrite:
            return "BEGIN IMMEDIATE";
        case LockHolder::Kind::Exclusive:
            break;
    }
    return "BEGIN EXCLUSIVE";
}

// The other process: takes the lock, says so with one byte ('1' held, '0' not),
// keeps it until the release pipe closes. Never returns.
[[noreturn]] void holdLock(const std::string& path, LockHolder::Kind kind, int ready, int release) {
    sqlite3* db = nullptr;
    const bool held = sqlite3_open(path.c_str(), &db) == SQLITE_OK &&
                      sqlite3_exec(db, transactionOf(kind), nullptr, nullptr, nullptr) == SQLITE_OK;
    const char answer = held ? '1' : '0';
    if (write(ready, &answer, 1) != 1) _exit(2);
    char ignored;
    while (read(release, &ignored, 1) > 0) {
    }
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    _exit(0);
}
}  // namespace

LockHolder::LockHolder(const std::string& path, Kind kind) {
    int ready[2], release[2];
    if (pipe(ready) != 0 || pipe(release) != 0) {
        ADD_FAILURE() << "pipe failed";
        return;
    }
    // This process must hold no connection to the file now: a child would take
    // over SQLite's record of this process's locks on it.
    pid_ = fork();
    if (pid_ == 0) {
        close(ready[0]);
        close(release[1]);
        holdLock(path, kind, ready[1], release[0]);
    }
    close(ready[1]);
    close(release[0]);
    release_ = release[1];
    char answer = 0;
    if (pid_ < 0 || read(ready[0], &answer, 1) != 1 || answer != '1')
        ADD_FAILURE() << "the other process could not lock " << path;
    close(ready[0]);
}

LockHolder::~LockHolder() {
    if (release_ >= 0) close(release_);
    if (pid_ > 0) waitpid(pid_, nullptr, 0);
}
