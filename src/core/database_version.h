// The database version (table DBUpgrade) and the writes that database updates use.
#pragma once

#include <string>

namespace core {

// The stored version; 1 when there is no row, 0 for a NULL (the last row wins).
int getCurrentDBVersion(const std::string& dbPath);

// Runs one statement of a downloaded update script in a transaction of its own.
// The statement stays inside the law database: confineToLawDatabase refuses
// ATTACH, DETACH and load_extension (the statement then fails), and VACUUM INTO
// fails because the statement runs inside its transaction.
// Returns the result code of closing the connection (0 when it closes).
int executeUpgradeDBScripts(const std::string& dbPath, const std::string& strquery);

// The authorizer of update statements (an sqlite3_set_authorizer callback):
// denies SQLITE_ATTACH, SQLITE_DETACH and SQLITE_FUNCTION for load_extension
// (whose name SQLite passes in arg4), allows everything else.
int confineToLawDatabase(void* unused, int action, const char* arg3, const char* arg4,
                         const char* database, const char* trigger);

// Sets the version in every row of DBUpgrade.
void updateCurrentDBVersion(const std::string& dbPath, int version);

// Removes every row of StatoraWindowsDesktop.
void deleteStatoraWindowsDesktop(const std::string& dbPath);

}  // namespace core
