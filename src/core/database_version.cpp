#include "core/database_version.h"

#include <sqlite3.h>

#include <cstring>

#include "core/database.h"

namespace core {

int getCurrentDBVersion(const std::string& dbPath) {
    Database db(dbPath);
    int version = 1;
    db.read("select DbVersion from \"DBUpgrade\"", {},
            [&version](const Row& row) { version = static_cast<int>(row.integer(0)); });
    return version;
}

int confineToLawDatabase(void*, int action, const char*, const char* arg4, const char*,
                         const char*) {
    switch (action) {
        case SQLITE_ATTACH:
        case SQLITE_DETACH:
            return SQLITE_DENY;
        case SQLITE_FUNCTION:
            return arg4 != nullptr && std::strcmp(arg4, "load_extension") == 0 ? SQLITE_DENY
                                                                               : SQLITE_OK;
        default:
            return SQLITE_OK;
    }
}

int executeUpgradeDBScripts(const std::string& dbPath, const std::string& strquery) {
    Database db(dbPath);
    sqlite3_db_config(db.handle(), SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
    sqlite3_limit(db.handle(), SQLITE_LIMIT_ATTACHED, 0);
    sqlite3_set_authorizer(db.handle(), confineToLawDatabase, nullptr);
    db.write(strquery);
    return db.close();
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
