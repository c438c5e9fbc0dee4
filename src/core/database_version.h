// The database version (table DBUpgrade) and the writes that database updates use.
#pragma once

#include <string>

namespace core {

// The stored version; 1 when there is no row, 0 for a NULL (the last row wins).
int getCurrentDBVersion(const std::string& dbPath);

// Runs one statement of a downloaded update script in a transaction of its own.
// The statement stays inside the law database: attaching or detaching another
// database and loading extensions are refused (the statement then fails).
// Returns the result code of closing the connection (0 when it closes).
int executeUpgradeDBScripts(const std::string& dbPath, const std::string& strquery);

// Sets the version in every row of DBUpgrade.
void updateCurrentDBVersion(const std::string& dbPath, int version);

// Removes every row of StatoraWindowsDesktop.
void deleteStatoraWindowsDesktop(const std::string& dbPath);

}  // namespace core
