// Reading a table with several connections at once gives exactly what one
// statement over the table gives (rows, order, trace), or declines and reads
// nothing where that could not be promised.
#include "core/span_reading.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <set>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "core/database.h"
#include "support/temp_dir.h"

namespace {

using core::Database;
using core::Row;
using core::SpanReadingLimits;
using Rows = std::vector<std::string>;

void exec(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    const std::string message = error != nullptr ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

// A table t of count rows with text "row <n>", rowids from first on, step apart.
std::string tableOf(int count, long long first, long long step) {
    std::string sql = "create table t (SrNo integer, Text text); begin;";
    for (int i = 0; i < count; ++i)
        sql += "insert into t (rowid, SrNo, Text) values (" + std::to_string(first + i * step) +
               ", " + std::to_string(i) + ", 'row " + std::to_string(i) + "');";
    return sql + "commit;";
}

// A law database file holding what setUp makes.
struct TableFile {
    explicit TableFile(const std::string& setUp) { exec(path, setUp); }
    TempDir dir;
    const std::string path = dir.file("law.dat");
};

// Every helper the machine may have, and no lower bound on the rows.
SpanReadingLimits eager() {
    SpanReadingLimits limits;
    limits.minRows = 1;
    limits.helpers = 3;
    return limits;
}

std::optional<std::vector<Rows>> readSpans(
    Database& db, const std::string& path, const SpanReadingLimits& limits,
    const std::function<void(const Row&)>& also = [](const Row&) {}) {
    return core::readInSpans<Rows>(
        db, path, "t", "SrNo, Text",
        [&](const Row& row, Rows& rows) {
            also(row);
            rows.push_back(row.text(0) + ":" + row.text(1));
        },
        limits);
}

Rows joined(const std::vector<Rows>& spans) {
    Rows all;
    for (const Rows& span : spans) all.insert(all.end(), span.begin(), span.end());
    return all;
}

Rows readByOneStatement(Database& db) {
    Rows rows;
    db.read("select SrNo, Text from t", {},
            [&](const Row& row) { rows.push_back(row.text(0) + ":" + row.text(1)); });
    return rows;
}

// Lets the calling thread wait until a helper has come to a given point, or
// for some time at most: then it waits no more.
class Rendezvous {
public:
    void arrive() {
        std::lock_guard<std::mutex> lock(mutex_);
        arrived_ = true;
        changed_.notify_all();
    }
    void wait(std::chrono::milliseconds atMost = std::chrono::seconds(10)) {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait_for(lock, atMost, [this] { return arrived_; });
        arrived_ = true;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool arrived_ = false;
};

std::size_t readSteps(const std::string& trace) {
    std::size_t steps = 0;
    for (std::size_t at = trace.find("In select while\n"); at != std::string::npos;
         at = trace.find("In select while\n", at + 1))
        ++steps;
    return steps;
}

TEST(SpanReading, GivesTheRowsOfOneStatementInItsOrderWithItsTrace) {
    const struct {
        const char* name;
        int count;
        long long first, step;
    } tables[] = {
        {"dense", 3000, 1, 1},
        {"one row", 1, 7, 1},
        {"fewer rows than spans", 5, 1, 1},
        {"gaps between rowids", 700, 1, 13},
        {"negative rowids", 500, -250, 1},
        {"rowids from both ends of the range", 3, -9223372036854775807LL, 4611686018427387903LL},
    };
    for (const auto& t : tables) {
        const TableFile file(tableOf(t.count, t.first, t.step));
        const std::string& path = file.path;
        Database db(path);
        const Rows expected = readByOneStatement(db);
        testing::internal::CaptureStdout();
        const auto spans = readSpans(db, path, eager());
        const std::string trace = testing::internal::GetCapturedStdout();
        ASSERT_TRUE(spans.has_value()) << t.name;
        EXPECT_EQ(joined(*spans), expected) << t.name;
        EXPECT_EQ(readSteps(trace), static_cast<std::size_t>(t.count) + 1) << t.name;
    }
}

TEST(SpanReading, DeclinesWithoutReadingWhereItCannotPromiseOneState) {
    const struct {
        const char* name;
        std::string setUp;
        SpanReadingLimits limits;
        bool insideTransaction;
    } cases[] = {
        {"WAL mode", tableOf(100, 1, 1) + "pragma journal_mode=wal;", eager(), false},
        {"fewer rows than worth it", tableOf(100, 1, 1), SpanReadingLimits{101, 1 << 20, 3},
         false},
        {"a large schema", tableOf(100, 1, 1), SpanReadingLimits{1, 16, 3}, false},
        {"no helpers", tableOf(100, 1, 1), SpanReadingLimits{1, 1 << 20, 0}, false},
        {"no rows", "create table t (SrNo integer, Text text);", eager(), false},
        {"no rowid", "create table t (SrNo integer primary key, Text text) without rowid;",
         eager(), false},
        {"no table", "create table other (x);", eager(), false},
        {"a transaction already open", tableOf(100, 1, 1), eager(), true},
    };
    for (const auto& c : cases) {
        const TableFile file(c.setUp);
        const std::string& path = file.path;
        Database db(path);
        if (c.insideTransaction) sqlite3_exec(db.handle(), "BEGIN", nullptr, nullptr, nullptr);
        testing::internal::CaptureStdout();
        bool called = false;
        const auto spans = readSpans(db, path, c.limits, [&](const Row&) { called = true; });
        const std::string trace = testing::internal::GetCapturedStdout();
        EXPECT_FALSE(spans.has_value()) << c.name;
        EXPECT_FALSE(called) << c.name;
        EXPECT_EQ(trace, "") << c.name;
        EXPECT_EQ(sqlite3_get_autocommit(db.handle()) != 0, !c.insideTransaction)
            << c.name << ": the connection is left as it was";
    }
}

// When the path names another file than the one the connection reads (here a
// later edition of it), the helpers must not read that file: every row comes
// from the connection's.
TEST(SpanReading, ReadsOnlyTheConnectionsFileWhenThePathNamesAnother) {
    TempDir dir;
    const std::string path = dir.file("law.dat");
    const std::string other = dir.file("other.dat");
    exec(path, tableOf(2000, 1, 1));
    exec(other, tableOf(2001, 1, 1) + "update t set Text = 'replaced';");
    Database db(path);
    const Rows expected = readByOneStatement(db);
    // Another program puts a new file in its place while the connection is open.
    std::filesystem::rename(other, path);
    // Looking at the path now cannot notice; only what the helpers see of
    // their file tells the two apart. The calling thread gives them time to
    // read (which they should not) before it reads on.
    const std::thread::id caller = std::this_thread::get_id();
    Rendezvous helperRead;
    testing::internal::CaptureStdout();
    const auto spans = readSpans(db, path, eager(), [&](const Row&) {
        if (std::this_thread::get_id() == caller)
            helperRead.wait(std::chrono::seconds(1));
        else
            helperRead.arrive();
    });
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(spans.has_value());
    EXPECT_EQ(joined(*spans), expected);
}

TEST(SpanReading, HelpersShareTheReading) {
    const TableFile file(tableOf(3000, 1, 1));
    const std::string& path = file.path;
    Database db(path);
    const std::thread::id caller = std::this_thread::get_id();
    Rendezvous helperRead;
    std::mutex mutex;
    std::set<std::thread::id> readers;
    testing::internal::CaptureStdout();
    const auto spans = readSpans(db, path, eager(), [&](const Row&) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            readers.insert(std::this_thread::get_id());
        }
        if (std::this_thread::get_id() == caller)
            helperRead.wait();
        else
            helperRead.arrive();
    });
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(spans.has_value());
    EXPECT_EQ(joined(*spans), readByOneStatement(db));
    EXPECT_GE(readers.size(), 2u);
}

// Another process rewrites every row, commit after commit, while the table is
// read: each read sees one state of the table, never rows of two.
TEST(SpanReading, SeesOneStateWhileAnotherProcessCommits) {
    const TableFile file(tableOf(3000, 1, 1) + "update t set Text = 'first edition';");
    const std::string& path = file.path;
    const pid_t writer = fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        sqlite3* db = nullptr;
        sqlite3_open(path.c_str(), &db);
        sqlite3_busy_timeout(db, 60000);
        for (long edition = 0;; ++edition)
            sqlite3_exec(db, ("update t set Text = 'edition " + std::to_string(edition) + "'").c_str(),
                         nullptr, nullptr, nullptr);
    }
    Database db(path);
    std::set<std::string> editionsSeen;
    for (int read = 0; read < 30; ++read) {
        testing::internal::CaptureStdout();
        const auto spans = core::readInSpans<std::set<std::string>>(
            db, path, "t", "Text",
            [](const Row& row, std::set<std::string>& texts) { texts.insert(row.text(0)); },
            eager());
        testing::internal::GetCapturedStdout();
        if (!spans) continue;
        std::set<std::string> texts;
        for (const auto& span : *spans) texts.insert(span.begin(), span.end());
        EXPECT_EQ(texts.size(), 1u) << "read " << read << " saw several editions";
        editionsSeen.insert(texts.begin(), texts.end());
    }
    kill(writer, SIGKILL);
    waitpid(writer, nullptr, 0);
    EXPECT_GE(editionsSeen.size(), 2u) << "the writer committed during the reads";
}

// A helper that fails half way through a span leaves it to the calling
// connection, which reads it again from its start: no row twice, none lost.
TEST(SpanReading, ASpanAHelperGaveUpIsReadAgainWhole) {
    const TableFile file(tableOf(4000, 1, 1));
    const std::string& path = file.path;
    Database db(path);
    const Rows expected = readByOneStatement(db);
    const std::thread::id caller = std::this_thread::get_id();
    Rendezvous helperFailed;
    testing::internal::CaptureStdout();
    const auto spans = readSpans(db, path, eager(), [&](const Row& row) {
        if (std::this_thread::get_id() == caller) {
            helperFailed.wait();  // so that a helper surely reads, and fails
        } else if (row.integer(0) % 100 == 50) {
            helperFailed.arrive();
            throw std::runtime_error("a helper fails");
        }
    });
    const std::string trace = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(spans.has_value());
    EXPECT_EQ(joined(*spans), expected);
    EXPECT_EQ(readSteps(trace), expected.size() + 1);
}

// A failure on the calling thread is the caller's: it leaves the read, and the
// connection leaves its transaction.
TEST(SpanReading, AFailureOnTheCallingThreadReachesTheCaller) {
    const TableFile file(tableOf(3000, 1, 1));
    const std::string& path = file.path;
    Database db(path);
    const std::thread::id caller = std::this_thread::get_id();
    testing::internal::CaptureStdout();
    EXPECT_THROW(readSpans(db, path, eager(),
                           [&](const Row&) {
                               if (std::this_thread::get_id() == caller)
                                   throw std::runtime_error("the caller fails");
                           }),
                 std::runtime_error);
    testing::internal::GetCapturedStdout();
    EXPECT_NE(sqlite3_get_autocommit(db.handle()), 0);
}

}  // namespace
