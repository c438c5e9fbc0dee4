// An update script applied to the law database: whole or not at all when the
// surroundings fail, statement by statement when a statement itself fails.
#include "core/update_script_run.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "core/database.h"
#include "core/database_version.h"
#include "support/law_fixture.h"
#include "support/lock_holder.h"

using namespace core;

namespace {

// Builds the statement by pasting the name between quotes, so the tests pass only plain names
// without quotes.
std::string insert(const std::string& name) {
    return "insert into StatoraWindowsDesktop values ('" + name + "')";
}
// SetUp stores version 5, so reading "7" afterwards shows that the script's last statement was
// committed.
const char kRaise[] = "update DBUpgrade set DbVersion = 7";

// A connection of another program, in this process (for a reader on a thread).
class OtherConnection {
public:
    explicit OtherConnection(const std::string& path) { sqlite3_open(path.c_str(), &db_); }
    ~OtherConnection() { sqlite3_close(db_); }
    // Returns SQLite's result code. sqlite3_exec runs a multi-statement text in order, so "BEGIN;
    // select ..." leaves a read transaction open on this connection.
    int exec(const std::string& sql) {
        return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr);
    }

private:
    sqlite3* db_ = nullptr;
};

// What one run did.
struct Outcome {
    // The value commit returned, read only after every statement was handed to the run.
    bool committed = false;
    std::string failure;
    std::string trace;  // standard output
};

class UpdateScriptRunTest : public ::testing::Test {
protected:
    // Each test gets this database with the row "kept" and version 5, so seeing "kept" and "5"
    // afterwards means nothing changed.
    LawFixture law;

    void SetUp() override {
        law.exec("insert into DBUpgrade values (5)");
        law.exec("insert into StatoraWindowsDesktop values ('kept')");
    }

    // Rows are ordered by rowid and joined with '|', so two inserts after SetUp give "kept|a|b".
    std::string rows() const {
        return law.scalar(
            "select group_concat(Name, '|') from (select Name from StatoraWindowsDesktop order by "
            "rowid)");
    }
    std::string version() const { return law.scalar("select DbVersion from DBUpgrade"); }

    // Applies the statements; setUp runs on the run's connection first.
    static Outcome apply(const std::string& path, const std::vector<std::string>& statements,
                         const std::function<void(sqlite3*)>& setUp = {}) {
        // Capture starts before the run is constructed and ends after it is destroyed, so the
        // trace includes anything printed while opening or closing.
        testing::internal::CaptureStdout();
        Outcome outcome;
        {
            // The inner scope destroys the run, closing its connection, before the trace is read
            // and before the test looks at the file.
            UpdateScriptRun run(path);
            // setUp is skipped when the run has no connection, such as when opening failed.
            if (setUp && run.handle() != nullptr) setUp(run.handle());
            for (const std::string& statement : statements)
                if (!run.run(statement)) break;
            outcome.committed = run.commit();
            outcome.failure = run.failure();
        }
        outcome.trace = testing::internal::GetCapturedStdout();
        return outcome;
    }
};

// Runs fn in a child process as the unprivileged user "nobody" (root ignores
// file modes) and returns what it wrote to the pipe.
std::string asNobody(const std::function<std::string()>& fn) {
    int pipeEnds[2];
    // The child writes its result into the pipe and the parent reads it. That text is the only
    // value that crosses the process boundary.
    if (pipe(pipeEnds) != 0) return "pipe failed";
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        std::string result = "could not drop privileges";
        // setgid must come first: once setuid has given up root, changing the group is no longer
        // permitted.
        if (setgid(65534) == 0 && setuid(65534) == 0) result = fn();
        const ssize_t ignored = write(pipeEnds[1], result.data(), result.size());
        (void)ignored;
        // _exit ends the forked copy of the test binary without running its atexit handlers or
        // flushing its inherited stdio buffers.
        _exit(0);
    }
    // Closing the parent's write end lets read return 0 once the child has exited. Without it, the
    // loop would wait forever.
    close(pipeEnds[1]);
    std::string result;
    char buffer[512];
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) result.append(buffer, n);
    close(pipeEnds[0]);
    // Reaps the child so no zombie is left between cases.
    waitpid(child, nullptr, 0);
    return result;
}

}  // namespace

// Both cases run in order on the same fixture. The full-disk case must leave the file as it was,
// because the next case then deletes it.
TEST_F(UpdateScriptRunTest, FailuresOfTheSurroundingsLeaveTheDatabaseAsItWas) {
    // A row of 1,000,000 zero bytes cannot fit in a file limited to one page, so this statement
    // hits the full-disk condition partway through the script.
    const std::string big = "insert into StatoraWindowsDesktop values (zeroblob(1000000))";
    const struct Case {
        const char* name;
        std::function<void()> before;  // the surroundings, made before the run
        std::function<void(sqlite3*)> setUp;
        std::vector<std::string> statements;
        const char* failure;  // a part of the failure's words
    } cases[] = {
        {"the disk fills",
         {},
         [](sqlite3* db) {
             // The file may not grow by a page.
             sqlite3_exec(db, "PRAGMA max_page_count = 1", nullptr, nullptr, nullptr);
         },
         {insert("a"), big, insert("c"), kRaise},
         "the disk is full"},
        {"the file is missing",
         [this] { std::filesystem::remove(law.dbPath()); },
         {},
         {insert("a"), kRaise},
         "is missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.before) c.before();
        // Recorded after the case's preparation, so in the missing-file case it is false, and the
        // check below requires the run not to create the file.
        const bool existed = std::filesystem::exists(law.dbPath());
        const Outcome outcome = apply(law.dbPath(), c.statements, c.setUp);
        EXPECT_FALSE(outcome.committed);
        EXPECT_NE(outcome.failure.find(c.failure), std::string::npos) << outcome.failure;
        EXPECT_EQ(std::filesystem::exists(law.dbPath()), existed) << "never created";
        // Contents are only checked when the file existed. For the missing-file case it must
        // simply still be absent.
        if (existed) {
            EXPECT_EQ(rows(), "kept");
            EXPECT_EQ(version(), "5");
            EXPECT_EQ(law.scalar("pragma integrity_check"), "ok");
        }
    }
}

TEST_F(UpdateScriptRunTest, ALockHeldPastTheTimeoutStopsTheRunWhole) {
    // Both a held exclusive lock and a pending write lock must stop the run before anything is
    // applied.
    for (const LockHolder::Kind kind :
         {LockHolder::Kind::Exclusive, LockHolder::Kind::PendingWrite}) {
        SCOPED_TRACE(static_cast<int>(kind));
        Outcome outcome;
        {
            // The holder's scope ends before the checks, so the fixture's own reads are not
            // blocked by it.
            const LockHolder other(law.dbPath(), kind);
            outcome = apply(law.dbPath(), {insert("a"), kRaise});
        }
        EXPECT_FALSE(outcome.committed);
        EXPECT_NE(outcome.failure.find("in use by another program"), std::string::npos)
            << outcome.failure;
        // An empty trace means not even the first insert was reported done. The lock stopped the
        // run before any statement.
        EXPECT_EQ(outcome.trace, "");
        EXPECT_EQ(rows(), "kept");
        EXPECT_EQ(version(), "5");
    }
}

TEST_F(UpdateScriptRunTest, AnotherProgramReadingMeanwhileCostsNothing) {
    // A reader holds its read lock for a while after the run has begun; the run
    // waits for it at the commit instead of losing rows.
    OtherConnection reader(law.dbPath());
    // The reader's transaction stays open after this call, holding a shared lock while the run
    // writes.
    ASSERT_EQ(reader.exec("BEGIN; select count(*) from StatoraWindowsDesktop;"), SQLITE_OK);
    // After 500 ms the thread ends the read transaction. The run's commit has to wait at least
    // that long instead of failing or dropping rows.
    std::thread release([&reader] {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        reader.exec("COMMIT");
    });
    const Outcome outcome = apply(law.dbPath(), {insert("a"), insert("b"), kRaise});
    // Joined before the checks and before reader is destroyed, so the thread never uses a closed
    // connection.
    release.join();
    EXPECT_TRUE(outcome.committed) << outcome.failure;
    EXPECT_EQ(rows(), "kept|a|b");
    EXPECT_EQ(version(), "7");
}

TEST_F(UpdateScriptRunTest, AFileThatCannotBeWrittenIsReportedAndLeftAsItWas) {
    // Root ignores file modes, and only root can start the child as another user, so without root
    // the case cannot be set up.
    if (geteuid() != 0) GTEST_SKIP() << "needs root to run a child as another user";
    const std::filesystem::path folder = std::filesystem::path(law.dbPath()).parent_path();
    const struct {
        const char* name;
        mode_t folderMode, fileMode;
        const char* failure;
    } cases[] = {
        {"read-only file", 0755, 0444, "read-only"},
        {"read-only folder (no room for the journal)", 0555, 0666, "folder of the law database"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The folder mode is set before the file mode. With folder 0555 the file is writable, but
        // no journal can be created beside it.
        chmod(folder.c_str(), c.folderMode);
        chmod(law.dbPath().c_str(), c.fileMode);
        const std::string path = law.dbPath();
        // The lambda runs in the forked child and returns "committed" or the run's failure text
        // through the pipe.
        const std::string failure = asNobody([&path] {
            UpdateScriptRun run(path);
            run.run(insert("a"));
            run.run(kRaise);
            return run.commit() ? std::string("committed") : run.failure();
        });
        // Modes are restored right after the child, so the next case and the fixture's checks
        // start from a writable folder and file.
        chmod(folder.c_str(), 0700);
        chmod(law.dbPath().c_str(), 0644);
        EXPECT_NE(failure.find(c.failure), std::string::npos) << failure;
        EXPECT_EQ(rows(), "kept");
        EXPECT_EQ(version(), "5");
    }
}

TEST_F(UpdateScriptRunTest, AFailingStatementIsUndoneAndTheRestApplied) {
    // Created on the fixture's connection before the run. The later two-row insert violates its
    // unique constraint on the second row, and the count of 0 shows the first row was undone too.
    law.exec("create table Unique1 (x unique)");
    const std::vector<std::string> statements = {
        insert("a"), "insert into NoSuchTable values (1)",
        // Fails half way: the first row of the statement is undone with it.
        "insert into StatoraWindowsDesktop values ('half'), (abs(-9223372036854775808))",
        "insert into Unique1 values (1), (1)",
        // Statements that would take the transaction out of the run's hands, or
        // write the schema version, are refused.
        "COMMIT", "BEGIN", "END", "ROLLBACK", "SAVEPOINT s", "RELEASE s",
        "BEGIN EXCLUSIVE TRANSACTION", "PRAGMA schema_version = 99",
        "PRAGMA main.schema_version = 99",
        // Like a single statement text handed to sqlite3_exec: those before the
        // failing one keep their effect.
        insert("b") + "; select nonsense from nowhere; " + insert("never"), "", " \n", insert("c"),
        kRaise};
    // Read after Unique1 was created, so the expectation below only tests that the run itself left
    // the schema version unchanged.
    const std::string schemaVersion = law.scalar("pragma schema_version");
    const Outcome outcome = apply(law.dbPath(), statements);
    EXPECT_TRUE(outcome.committed) << outcome.failure;
    // "b" comes from the combined text whose second statement fails. "never" is after the failure
    // and is not applied, and "half" was undone with its overflowing statement.
    EXPECT_EQ(rows(), "kept|a|b|c");
    EXPECT_EQ(law.scalar("select count(*) from Unique1"), "0");
    EXPECT_EQ(version(), "7");
    EXPECT_EQ(law.scalar("pragma schema_version"), schemaVersion);
    // One line for each statement that succeeded: a, the two blanks, c and the raise.
    std::string fiveLines;
    // Five lines, matching the successful statements listed above.
    for (int i = 0; i < 5; ++i) fiveLines += "Operation done successfully\n";
    EXPECT_EQ(outcome.trace, fiveLines);
}

TEST_F(UpdateScriptRunTest, AScriptWithoutAnyChangeLeavesAnEmptyFileEmpty) {
    const std::string empty = law.dir().file("empty.dat");
    // Opening with "w" creates a zero-length file.
    std::fclose(std::fopen(empty.c_str(), "w"));
    // The file has no DBUpgrade table, so the update cannot apply. The run still reports a commit,
    // and the file must stay at 0 bytes.
    const Outcome outcome = apply(empty, {"update DBUpgrade set DbVersion = 7"});
    EXPECT_TRUE(outcome.committed);
    EXPECT_EQ(std::filesystem::file_size(empty), 0u);
}

TEST_F(UpdateScriptRunTest, AKilledRunLeavesTheDatabaseAsItWasAndTheNextRunIsExact) {
    std::vector<std::string> script;
    // 2000 inserts named r0 to r1999, then the raise: 2001 statements in all.
    for (int i = 0; i < 2000; ++i) script.push_back(insert("r" + std::to_string(i)));
    script.push_back(kRaise);

    int halfway[2];
    ASSERT_EQ(pipe(halfway), 0);
    const pid_t child = fork();
    // The child is a fork of this test process with its own connection. After statement 1000 (2001
    // / 2) it signals the parent and then waits to be killed mid-transaction.
    if (child == 0) {
        close(halfway[0]);
        UpdateScriptRun run(law.dbPath());
        for (std::size_t i = 0; i < script.size(); ++i) {
            run.run(script[i]);
            if (i == script.size() / 2) {
                const ssize_t ignored = write(halfway[1], "h", 1);
                (void)ignored;
                pause();  // killed here, its transaction open
            }
        }
        _exit(0);
    }
    close(halfway[1]);
    char signal = 0;
    // Blocks until the child has reached halfway, so the kill always lands while the transaction
    // is open.
    ASSERT_EQ(read(halfway[0], &signal, 1), 1);
    close(halfway[0]);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    // Confirms the child died from the signal rather than exiting on its own.
    ASSERT_TRUE(WIFSIGNALED(status));

    EXPECT_EQ(rows(), "kept");
    EXPECT_EQ(version(), "5");
    EXPECT_EQ(law.scalar("pragma integrity_check"), "ok");

    const Outcome again = apply(law.dbPath(), script);
    EXPECT_TRUE(again.committed) << again.failure;
    // 2001 rows means "kept" plus exactly the 2000 inserts. The distinct count shows no row from
    // the killed run survived to be duplicated.
    EXPECT_EQ(law.scalar("select count(*) from StatoraWindowsDesktop"), "2001");
    EXPECT_EQ(law.scalar("select count(distinct Name) from StatoraWindowsDesktop"), "2001");
    EXPECT_EQ(version(), "7");
}

TEST(StatementGuard, RefusesWhatWouldLeaveTheLawDatabaseOrItsTransaction) {
    StatementGuard script;
    StatementGuard own;
    // The run's own guard may issue transaction statements. The script guard may not.
    own.allowOwnStatements = true;
    // SQLite passes a function's name in the fourth argument (the third is NULL),
    // and a pragma's value there too (NULL when the pragma is only read).
    const struct {
        StatementGuard* guard;
        int action;
        const char* arg3;
        const char* arg4;
        int verdict;
    } cases[] = {
        {&script, SQLITE_ATTACH, "/tmp/other.db", nullptr, SQLITE_DENY},
        {&script, SQLITE_DETACH, "other", nullptr, SQLITE_DENY},
        {&script, SQLITE_FUNCTION, nullptr, "load_extension", SQLITE_DENY},
        {&script, SQLITE_FUNCTION, nullptr, "abs", SQLITE_OK},
        {&script, SQLITE_FUNCTION, nullptr, nullptr, SQLITE_OK},
        {&script, SQLITE_INSERT, "DBUpgrade", nullptr, SQLITE_OK},
        {&script, SQLITE_UPDATE, "DBUpgrade", "DbVersion", SQLITE_OK},
        {&script, SQLITE_PRAGMA, "encoding", nullptr, SQLITE_OK},
        {&script, SQLITE_PRAGMA, "schema_version", nullptr, SQLITE_OK},
        {&script, SQLITE_PRAGMA, "schema_version", "99", SQLITE_DENY},
        {&script, SQLITE_PRAGMA, "SCHEMA_VERSION", "99", SQLITE_DENY},
        {&script, SQLITE_TRANSACTION, "BEGIN", nullptr, SQLITE_DENY},
        {&script, SQLITE_TRANSACTION, "COMMIT", nullptr, SQLITE_DENY},
        {&script, SQLITE_SAVEPOINT, "RELEASE", "s", SQLITE_DENY},
        {nullptr, SQLITE_TRANSACTION, "ROLLBACK", nullptr, SQLITE_DENY},
        {&own, SQLITE_TRANSACTION, "COMMIT", nullptr, SQLITE_OK},
        {&own, SQLITE_SAVEPOINT, "BEGIN", "s", SQLITE_OK},
        {&own, SQLITE_ATTACH, "/tmp/other.db", nullptr, SQLITE_DENY},
    };
    // Calls the authorizer as SQLite would, for database "main" and no trigger. The null-guard
    // case shows a missing guard is treated like a script guard, and the "own" ATTACH case shows
    // allowOwnStatements does not widen anything beyond transactions.
    for (const auto& c : cases)
        EXPECT_EQ(confineToLawDatabase(c.guard, c.action, c.arg3, c.arg4, "main", nullptr),
                  c.verdict)
            << c.action << " " << (c.arg3 ? c.arg3 : "NULL") << " " << (c.arg4 ? c.arg4 : "NULL");
}

// While another holder has the file locked exclusively, the version read must throw instead of
// falling back to 1. Only a missing DBUpgrade table counts as version 1.
TEST(DatabaseVersion, AVersionThatCannotBeReadIsAnErrorNotVersionOne) {
    LawFixture law;
    law.exec("insert into DBUpgrade values (6)");
    {
        const LockHolder other(law.dbPath(), LockHolder::Kind::Exclusive);
        EXPECT_THROW(getCurrentDBVersion(law.dbPath()), DatabaseError);
    }
    EXPECT_EQ(getCurrentDBVersion(law.dbPath()), 6);
    law.exec("drop table DBUpgrade");
    EXPECT_EQ(getCurrentDBVersion(law.dbPath()), 1) << "no version row is version 1";
}
