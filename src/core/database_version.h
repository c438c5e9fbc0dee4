// The database version (table DBUpgrade) and the writes that database updates use.
#pragma once

#include <string>

namespace core {

// The stored version; 1 when there is no row (or no DBUpgrade table), 0 for a
// NULL (the last row wins). Throws DatabaseError when the version cannot be read
// because of the surroundings (a missing file, which this read never creates; a
// lock held past the busy timeout; a damaged or unreadable file): that is no
// version 1.
int getCurrentDBVersion(const std::string& dbPath);

// Runs one statement of an update script as a script of its own (see
// UpdateScriptRun): in a transaction, guarded, never creating the database.
// Returns 0, or SQLite's result code of the failure that stopped it.
int executeUpgradeDBScripts(const std::string& dbPath, const std::string& strquery);

// Sets the version in every row of DBUpgrade.
void updateCurrentDBVersion(const std::string& dbPath, int version);

// Removes every row of StatoraWindowsDesktop.
void deleteStatoraWindowsDesktop(const std::string& dbPath);

}  // namespace core
