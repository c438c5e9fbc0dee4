// Another process that holds a lock on a database file for as long as this
// object lives, the way a second program would.
#pragma once

#include <sys/types.h>

#include <string>

class LockHolder {
public:
    enum class Kind {
        Reading,       // a read transaction: others may write but not commit
        PendingWrite,  // BEGIN IMMEDIATE: others may read but not write
        Exclusive,     // BEGIN EXCLUSIVE: others may neither read nor write
    };

    // Returns once the other process holds the lock; fails the test when it cannot.
    LockHolder(const std::string& path, Kind kind);
    // Ends the other process's transaction and waits for it to end.
    ~LockHolder();
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;

private:
    pid_t pid_ = -1;
    int release_ = -1;  // closing it lets the other process go
};
