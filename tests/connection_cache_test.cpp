// Connections kept open between operations: every result must stay what a
// fresh connection would give, whatever another process, an update or the
// file system did to the law database in between.
#include "core/connection_cache.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <thread>

#include "core/act_structure.h"
#include "core/catalogue.h"
#include "core/database.h"
#include "core/database_version.h"
#include "core/update_script_run.h"
#include "support/law_fixture.h"

using namespace core;
using Names = std::vector<std::string>;

namespace {
// Runs sql in a child process of its own; fails the test when it does not succeed.
void inAnotherProcess(const std::string& path, const std::string& sql) {
    std::fflush(nullptr);
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        sqlite3* db = nullptr;
        int rc = sqlite3_open(path.c_str(), &db);
        if (rc == SQLITE_OK) rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
        sqlite3_close(db);
        _exit(rc == SQLITE_OK ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << sql;
}

// The connection an operation on path gets.
sqlite3* connectionOf(const std::string& path) { return Database(path).handle(); }
}  // namespace

class ConnectionCacheTest : public ::testing::Test {
protected:
    LawFixture law;
    std::string key = law.contentKey();

    void SetUp() override {
        law.addCatalogueRow("Ruritania", "Road Act", "aaaaaaaaa1", "roadkey");
        law.addActStructure("aaaaaaaaa1", "roadkey", "0,1", {"", "1"});
        law.exec("insert into DBUpgrade values (5)");
    }

    Names acts() const { return LoadActList(law.dbPath(), key, "Ruritania"); }
};

TEST_F(ConnectionCacheTest, OperationsShareOneConnectionOnlyWhileACacheLives) {
    {
        ConnectionCache cache;
        Database first(law.dbPath());
        const sqlite3* kept = first.handle();
        {
            Database nested(law.dbPath());  // the kept one is busy: a connection of its own
            EXPECT_NE(nested.handle(), kept);
        }
        first.close();
        EXPECT_EQ(connectionOf(law.dbPath()), kept);
        // An update run never gets the readers' connection, nor another thread.
        EXPECT_NE(
            Database(law.dbPath(), Database::Open::ExistingOnly, ConnectionUse::UpdateRun).handle(),
            kept);
        std::thread([&] { EXPECT_NE(connectionOf(law.dbPath()), kept); }).join();
    }
    // The last cache closed its connections: an open one would keep the file busy
    // for a process that wants it exclusively.
    inAnotherProcess(law.dbPath(), "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT;");
}

TEST_F(ConnectionCacheTest, ReadersSeeWhatAnotherProcessChanged) {
    ConnectionCache cache;
    ASSERT_EQ(acts(), Names{"Road Act"});
    ASSERT_EQ(GetUIMap(law.dbPath(), "aaaaaaaaa1", "roadkey"), "0,1");

    // A new act with tables of its own: new rows and a changed schema.
    inAnotherProcess(law.dbPath(), "insert into DbInfo select 2, Cnt, '" +
                                       law.stored("x", key, "Sea Act") +
                                       "', 'bbbbbbbbb1', DBNameInApp, 1 from DbInfo;"
                                       "create table \"bbbbbbbbb1UIMap\" (SrNo integer, MAP text);"
                                       "insert into \"bbbbbbbbb1UIMap\" values (0, '" +
                                       law.stored("bbbbbbbbb1", "seakey", "0,1,2") + "');");
    EXPECT_EQ(acts(), (Names{"Road Act", "Sea Act"}));
    EXPECT_EQ(GetUIMap(law.dbPath(), "bbbbbbbbb1", "seakey"), "0,1,2");

    // A changed row, a changed version, a dropped table.
    inAnotherProcess(law.dbPath(),
                     "update DbInfo set IsActive = 0; update DBUpgrade set DbVersion = 9;"
                     "drop table \"aaaaaaaaa1UIMap\";");
    EXPECT_EQ(acts(), Names{});
    EXPECT_EQ(getCurrentDBVersion(law.dbPath()), 9);
    EXPECT_EQ(GetUIMap(law.dbPath(), "aaaaaaaaa1", "roadkey"), "");
}

TEST_F(ConnectionCacheTest, ReadersSeeTheFileThatNowStandsAtThePath) {
    ConnectionCache cache;
    ASSERT_EQ(getCurrentDBVersion(law.dbPath()), 5);
    ASSERT_EQ(acts(), Names{"Road Act"});

    // Replaced: another file renamed over the path, as an installer would.
    const std::string replacement = law.dir().file("new.dat");
    {
        LawFixture fresh(replacement);
        fresh.addCatalogueRow("Ruritania", "Sea Act", "ccccccccc1", "seakey");
        fresh.exec("insert into DBUpgrade values (7)");
    }
    std::filesystem::rename(replacement, law.dbPath());
    EXPECT_EQ(acts(), Names{"Sea Act"});
    EXPECT_EQ(getCurrentDBVersion(law.dbPath()), 7);

    // Deleted: the version read refuses a missing file, the others read an empty
    // one, exactly as they do without kept connections.
    std::filesystem::remove(law.dbPath());
    EXPECT_THROW(getCurrentDBVersion(law.dbPath()), DatabaseError);
    EXPECT_EQ(acts(), Names{});
}

TEST_F(ConnectionCacheTest, AnUpdateIsSeenAndEachRunHasItsOwnGuardAndTransaction) {
    ConnectionCache cache;
    ASSERT_EQ(getCurrentDBVersion(law.dbPath()), 5);
    ASSERT_EQ(acts(), Names{"Road Act"});

    executeUpgradeDBScripts(law.dbPath(),
                            "update DBUpgrade set DbVersion = 6; update DbInfo set IsActive = 0");
    EXPECT_EQ(getCurrentDBVersion(law.dbPath()), 6);
    EXPECT_EQ(acts(), Names{});

    {
        UpdateScriptRun run(law.dbPath());
        EXPECT_TRUE(run.run("create table \"ddddddddd1UIMap\" (SrNo integer, MAP text)"));
        EXPECT_TRUE(run.run("attach database ':memory:' as other"));  // refused, run goes on
        EXPECT_TRUE(run.run("update DBUpgrade set DbVersion = 7"));
        // Not committed yet: the readers still see the version before.
        EXPECT_EQ(getCurrentDBVersion(law.dbPath()), 6);
        EXPECT_TRUE(run.commit());
    }
    EXPECT_EQ(getCurrentDBVersion(law.dbPath()), 7);
    EXPECT_EQ(law.scalar("select count(*) from sqlite_master where name = 'ddddddddd1UIMap'"), "1");
    {
        UpdateScriptRun abandoned(law.dbPath());  // rolled back when it ends
        abandoned.run("update DBUpgrade set DbVersion = 8");
    }
    EXPECT_EQ(getCurrentDBVersion(law.dbPath()), 7);
    // The next run's guard is its own, and no transaction was left behind.
    UpdateScriptRun next(law.dbPath());
    EXPECT_TRUE(next.run("detach database other"));
    EXPECT_TRUE(next.commit());
    inAnotherProcess(law.dbPath(), "BEGIN EXCLUSIVE; COMMIT;");
}

TEST_F(ConnectionCacheTest, AConnectionLeftInsideATransactionIsNotKept) {
    ConnectionCache cache;
    {
        Database db(law.dbPath());
        sqlite3_exec(db.handle(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    }
    // Kept, it would hold the write lock for the life of the cache.
    inAnotherProcess(law.dbPath(), "update DBUpgrade set DbVersion = 6");
    EXPECT_EQ(getCurrentDBVersion(law.dbPath()), 6);
}

TEST_F(ConnectionCacheTest, AKeptStatementStartsAfreshWithItsOwnParameters) {
    law.exec("create table Numbers (n integer)");
    law.exec("insert into Numbers values (1), (2), (3)");
    const std::string sql = "select n from Numbers where n >= ? order by n";
    const auto readFrom = [&](std::int64_t least) {
        std::vector<std::int64_t> rows;
        Database(law.dbPath()).read(sql, {least}, [&](const Row& row) {
            rows.push_back(row.integer(0));
        });
        return rows;
    };
    using Numbers = std::vector<std::int64_t>;
    ConnectionCache cache;
    EXPECT_EQ(readFrom(2), (Numbers{2, 3}));
    EXPECT_EQ(readFrom(1), (Numbers{1, 2, 3}));

    {  // left after its first row
        Database db(law.dbPath());
        Statement half(db, sql, {std::int64_t{1}});
        ASSERT_TRUE(half.step());
        // The same text again while the first is open: a statement of its own.
        Statement inner(db, sql, {std::int64_t{3}});
        ASSERT_TRUE(inner.step());
        EXPECT_EQ(inner.row().integer(0), 3);
        EXPECT_FALSE(inner.step());
        ASSERT_TRUE(half.step());
        EXPECT_EQ(half.row().integer(0), 2);
    }
    // The statement left half read no longer reads: another process can write.
    inAnotherProcess(law.dbPath(), "insert into Numbers values (4)");
    EXPECT_EQ(readFrom(1), (Numbers{1, 2, 3, 4}));
    // No parameter is left bound from the last use.
    Database db(law.dbPath());
    Statement unbound(db, sql);
    EXPECT_FALSE(unbound.step());
}
