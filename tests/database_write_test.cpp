/*
 * Tests the reads and writes of the law database's version row and the clearing of its desktop
 * table. It also tests how executeUpgradeDBScripts runs one update statement. Each fixture opens a
 * fresh LawFixture database whose tables the tests write into directly. The only sign of success
 * is a line printed to standard output, so the statement tests capture it. Failure prints nothing,
 * and writes held up by a lock leave the old values in place.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>

#include "core/database_version.h"
#include "core/font_size_setting.h"
#include "support/law_fixture.h"

using namespace core;

class DatabaseVersionTest : public ::testing::Test {
protected:
    LawFixture law;
};

TEST_F(DatabaseVersionTest, ReadsTheVersionWithItsDefaults) {
    // The defaults are 1 with no row and 0 for a NULL version; with two rows the later one, 5, is
    // what is read.
    EXPECT_EQ(getCurrentDBVersion(law.dbPath()), 1);  // no row
    law.exec("insert into DBUpgrade values (NULL)");
    EXPECT_EQ(getCurrentDBVersion(law.dbPath()), 0);
    law.exec("insert into DBUpgrade values (5)");
    EXPECT_EQ(getCurrentDBVersion(law.dbPath()), 5);  // the later row counts
}

TEST_F(DatabaseVersionTest, UpdateSetsEveryRow) {
    law.exec("insert into DBUpgrade values (3)");
    updateCurrentDBVersion(law.dbPath(), 7);
    EXPECT_EQ(getCurrentDBVersion(law.dbPath()), 7);
    // Negative versions are stored and read back unchanged.
    updateCurrentDBVersion(law.dbPath(), -2);
    EXPECT_EQ(getCurrentDBVersion(law.dbPath()), -2);
}

TEST_F(DatabaseVersionTest, DeletesTheDesktopTable) {
    law.exec("insert into StatoraWindowsDesktop values ('a'), ('b')");
    deleteStatoraWindowsDesktop(law.dbPath());
    EXPECT_EQ(law.scalar("select count(*) from StatoraWindowsDesktop"), "0");
}

class UpgradeStatementTest : public ::testing::Test {
protected:
    LawFixture law;

    // Version 5 is the value every failing statement must leave in place.
    void SetUp() override { law.exec("insert into DBUpgrade values (5)"); }

    // Runs one statement and returns what it wrote to standard output.
    std::string run(const std::string& statement) {
        // Success is reported only as a printed line, so stdout is captured around the call.
        testing::internal::CaptureStdout();
        EXPECT_EQ(executeUpgradeDBScripts(law.dbPath(), statement), SQLITE_OK);
        return testing::internal::GetCapturedStdout();
    }
};

TEST_F(UpgradeStatementTest, RunsAStatementInATransactionOfItsOwn) {
    EXPECT_EQ(run("update DBUpgrade set DbVersion = 6"), "Operation done successfully\n");
    EXPECT_EQ(getCurrentDBVersion(law.dbPath()), 6);
    // The UTF-8 bytes are stored exactly as given.
    EXPECT_EQ(run("insert into DbInfo (SrNo, DBNNN) values (1, 'caf\xC3\xA9')"),
              "Operation done successfully\n");
    EXPECT_EQ(law.scalar("select DBNNN from DbInfo"), "caf\xC3\xA9");
}

TEST_F(UpgradeStatementTest, EmptyAndBlankStatementsSucceedAndChangeNothing) {
    for (const std::string statement : {"", "  \n", "\r\n"})
        EXPECT_EQ(run(statement), "Operation done successfully\n");
    EXPECT_EQ(getCurrentDBVersion(law.dbPath()), 5);
}

TEST_F(UpgradeStatementTest, AFailingStatementIsDroppedSilently) {
    // Each of these prints nothing and leaves the version at 5.
    EXPECT_EQ(run("update DBUpgrade set DbVersion = 9 wher"), "");
    EXPECT_EQ(run("insert into NoSuchTable values (1)"), "");
    EXPECT_EQ(getCurrentDBVersion(law.dbPath()), 5);
    // Statements before a failing one in the same text keep their effect.
    EXPECT_EQ(run("update DBUpgrade set DbVersion = 8; select nonsense from nowhere"), "");
    EXPECT_EQ(getCurrentDBVersion(law.dbPath()), 8);
}

TEST_F(UpgradeStatementTest, AStatementWithANulByteFailsWhole) {
    law.exec("insert into StatoraWindowsDesktop values ('keep')");
    // The explicit length of 54 keeps the nul and the 20 bytes after it. Without it the string
    // would stop at the nul and delete every row.
    const std::string cut("delete from StatoraWindowsDesktop\0 where Name = 'none'", 54);
    EXPECT_EQ(run(cut), "");
    EXPECT_EQ(law.scalar("select count(*) from StatoraWindowsDesktop"), "1");
}

TEST_F(UpgradeStatementTest, StaysInsideTheLawDatabase) {
    const std::string other = law.dir().file("other.db");
    // Each statement would reach outside the law file: attaching, detaching main, loading an
    // extension, vacuuming into another file.
    for (const std::string& statement : std::vector<std::string>{
             "ATTACH DATABASE '" + other + "' AS other",
             "ATTACH '" + other + "' AS o; create table o.t (x)", "DETACH DATABASE main",
             "select load_extension('/tmp/libevil.so')",
             // Fails as every statement runs inside its own transaction.
             "VACUUM INTO '" + other + "'"}) {
        EXPECT_EQ(run(statement), "") << statement;
    }
    // The file the statements named must not have been created.
    EXPECT_FALSE(std::ifstream(other).good());
    EXPECT_EQ(getCurrentDBVersion(law.dbPath()), 5);
}

TEST_F(UpgradeStatementTest, AWriteRefusedByALockLeavesTheOldValue) {
    law.exec("insert into ldgq2rb2781r values ('SMALL')");
    // A second connection whose BEGIN IMMEDIATE takes the write lock for the whole test.
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(law.dbPath().c_str(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    // The write is refused by the lock, so the later read still gives SMALL.
    updateFontSize(law.dbPath(), "LARGEST");
    testing::internal::CaptureStdout();
    EXPECT_EQ(executeUpgradeDBScripts(law.dbPath(), "update DBUpgrade set DbVersion = 6"),
              SQLITE_BUSY);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

    // The lock is released before the reads below.
    sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    EXPECT_EQ(getFontSize(law.dbPath()), "SMALL");
    EXPECT_EQ(getCurrentDBVersion(law.dbPath()), 5);
}
