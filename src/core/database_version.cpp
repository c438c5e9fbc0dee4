/*
 * Reads the version stored in DBUpgrade, sets it, and runs update statements through
 * UpdateScriptRun. The read opens only an existing file and throws on failures of the
 * surroundings; the writes use Database's default mode and drop their errors.
 */
#include "core/database_version.h"

#include "core/database.h"
#include "core/update_script_run.h"

namespace core {

int getCurrentDBVersion(const std::string& dbPath) {
    Database db(dbPath, Database::Open::ExistingOnly);
    int version = 1;
    Statement select(db, "select DbVersion from \"DBUpgrade\"");
    while (select.step()) version = static_cast<int>(select.row().integer(0));
    // A missing table fails at preparing with a plain error, which isEnvironmentFailure does not
    // count, so version stays 1.
    select.throwIfEnvironmentFailed();
    return version;
}

int executeUpgradeDBScripts(const std::string& dbPath, const std::string& strquery) {
    UpdateScriptRun run(dbPath);
    run.run(strquery);
    run.commit();
    return run.failureCode();
}

void updateCurrentDBVersion(const std::string& dbPath, int version) {
    Database db(dbPath);
    db.write("update \"DBUpgrade\" set DbVersion = ?", {std::int64_t{version}});
}

void deleteStatoraWindowsDesktop(const std::string& dbPath) {
    Database db(dbPath);
    db.write("delete from StatoraWindowsDesktop");
}

}  // namespace core
