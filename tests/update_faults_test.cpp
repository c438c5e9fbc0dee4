// The main window's database update (version check, script download, statements
// run) against an update server that fails in every way we could think of: each
// case ends as the update client promises, and the law database stays whole.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <wx/weakref.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "core/update_protocol.h"
#include "gui_test.h"
#include "support/fault_server.h"
#include "support/law_fixture.h"
#include "support/lock_holder.h"
#include "support/log_recorder.h"
#include "support/peak_memory.h"
#include "support/update_server.h"
#include "ui/installation.h"
#include "ui/my_frame.h"
#include "updates/web_request.h"

namespace fs = std::filesystem;
using Reply = FaultServer::Reply;

namespace {
// The target the client requests to check stored version 5, and the script of version 7 it fetches
// when told 7; the server answers by these exact strings.
const std::string kCheck = core::databaseVersionCheckPath(5);  // the fixture stores version 5
const std::string kScript = core::databaseScriptPath(7);
// The last statement of each script, 36 bytes; whether DbVersion ends as 7 or 5 tells a script
// that was applied from one that was dropped.
const std::string kRaise = "update DBUpgrade set DbVersion = 7;\n";
// Start of the one error line the failing cases expect; the test also requires some text after it.
const std::string kFailure = "Could not load logo: ";

// A reply whose unit is the given text with the given status; every other field keeps its default.
Reply body(const std::string& text, int status = 200) {
    Reply reply;
    reply.status = status;
    reply.unit = text;
    return reply;
}

// insert("") is 47 bytes, so insert(name) is 47 plus the name's length, e.g. 48 for "a".
std::string insert(const std::string& name) {
    return "insert into StatoraWindowsDesktop values ('" + name + "');\n";
}

// Every row of the tables, in order, as text.
std::string contentOf(const std::string& path, const std::vector<std::string>& tables) {
    sqlite3* db = nullptr;
    // Read-only, so taking a snapshot cannot change what it compares. A table that fails to
    // prepare leaves stmt null and contributes only its name and colon.
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    std::string content;
    for (const std::string& table : tables) {
        content += table + ":";
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, ("select * from \"" + table + "\" order by rowid").c_str(), -1,
                           &stmt, nullptr);
        while (stmt != nullptr && sqlite3_step(stmt) == SQLITE_ROW) {
            for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
                const auto* text = sqlite3_column_text(stmt, i);
                // NULL columns are spelled "NULL"; commas end columns and semicolons end rows, so
                // rows (0,'x'),(1,'y') of t give "t:0,x,;1,y,;".
                content += text ? reinterpret_cast<const char*>(text) : "NULL";
                content += ',';
            }
            content += ';';
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return content;
}

// Lets a case prove no file besides misc.dat (journal, copy, attached database) remains in the
// data folder.
std::set<std::string> filesIn(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// What the server does at each of the two requests, and how the update ends.
struct Case {
    std::string name;
    bool refused;        // nothing listens at the server's address
    Reply check;         // the reply to the version check
    Reply script;        // the reply to the script download of version 7
    bool scriptFetched;  // the script was asked for
    bool errorLogged;    // "Could not load logo: ..." and no other line
    // Names longer than 40 characters appear as "<N bytes>", matching rows().
    std::string rows;    // StatoraWindowsDesktop afterwards (long names by their length)
    std::string version;
};
}  // namespace

// Each test gets a fresh law database, settings pointing at the fault server, and a shown main
// window; log lines and message boxes are recorded for the checks.
class UpdateFaultsTest : public ::testing::Test {
protected:
    FaultServer server;
    std::unique_ptr<LawFixture> law;
    std::vector<std::string> untouchedTables;
    wxWeakRef<MyFrame> frame;
    guitest::DialogRecorder dialogs;
    LogRecorder log;

    void SetUp() override {
        freshLawDatabase();
        useServer(server.address());
        frame = new MyFrame();
        frame->Show();
    }

    void TearDown() override {
        // The window may already be gone, and Destroy is deferred, so events run until the weak
        // reference turns null and no window outlives the test.
        if (frame) frame->Destroy();
        guitest::runEventsUntil([this] { return !frame; });
    }

    static std::string dataDir() { return guitest::userDataDir(); }

    // A law database with a catalogue, an act's tree tables and its rows, the
    // font size, version 5 and one row "kept" in the table the scripts write to.
    void freshLawDatabase() {
        // The fixture's connection is closed before its folder is removed and recreated.
        law.reset();
        fs::remove_all(dataDir());
        fs::create_directories(dataDir());
        law = std::make_unique<LawFixture>(dataDir() + "/misc.dat");
        law->exec("insert into DBUpgrade values (5)");
        law->exec("insert into ldgq2rb2781r values ('LARGE')");
        law->exec("insert into StatoraWindowsDesktop values ('kept')");
        law->addCatalogueRow("India", "Road Act", "rd7q2x9a1b", "Rk93nd");
        law->addActStructure("rd7q2x9a1b", "Rk93nd", "0,1,2", {"", "1", "2"});
        law->exec("create table rd7q2x9a1b (SrNo integer, Title text)");
        law->exec("insert into rd7q2x9a1b values (0, ?), (1, ?), (2, ?)",
                  {law->stored("rd7q2x9a1b", "Rk93nd", "Road Act"),
                   law->stored("rd7q2x9a1b", "Rk93nd", "1. Roads"),
                   law->stored("rd7q2x9a1b", "Rk93nd", "2. Lanes")});
        // Tables no script names; each case requires them unchanged, row for row.
        untouchedTables = {"DbInfo", "ldgq2rb2781r", "rd7q2x9a1b", "rd7q2x9a1bUIMap",
                           "rd7q2x9a1bUIFancyAdapter"};
    }

    void useServer(const std::string& address,
                   std::size_t maxDownloadMb = core::kDefaultMaxDownloadMb) {
        core::InstallationSettings settings = guitest::fixtureSettings();
        settings.updateServerUrl = address;
        settings.maxDownloadMb = maxDownloadMb;
        // Replaces the process-wide settings, so each case's address and limit take effect for the
        // next update.
        ui::setInstallationSettings(settings);
    }

    // Help > Check for Act/Law Updates, then the events until both requests ended.
    bool checkForActUpdates() {
        // Delivered straight to the frame, as choosing the menu item would.
        wxCommandEvent event(wxEVT_MENU, ID_CHK_FOR_DATABASE_UPDATE);
        frame->HandleWindowEvent(event);
        // Waits until no web request is active; false if one still is after 3 minutes, which the
        // callers' ASSERT turns into a failure.
        return guitest::runEventsUntil(
            [] { return updates::WebSession::GetDefault().GetActiveCount() == 0; },
            std::chrono::minutes(3));
    }

    // Names joined with '|' in insertion order; a 262097-character name reads "<262097 bytes>".
    std::string rows() {
        return law->scalar(
            "select group_concat(case when length(Name) > 40 then '<' || length(Name) || "
            "' bytes>' else Name end, '|') from (select Name from StatoraWindowsDesktop order by "
            "rowid)");
    }
};

TEST_F(UpdateFaultsTest, EveryServerFaultEndsAsPromisedAndLeavesTheDatabaseWhole) {
    const std::string good = insert("a") + insert("b") + kRaise;

    // 100 MiB of statements of 256 KiB each, the version raised at the very end.
    const std::size_t bigName = 262144 - insert("").size();
    const std::size_t bigCount = 400;
    Reply big = body(insert(std::string(bigName, 'x')));
    big.repeat = bigCount;
    big.tail = kRaise;
    std::string bigRows = "kept";
    for (std::size_t i = 0; i < bigCount; ++i)
        bigRows += "|<" + std::to_string(bigName) + " bytes>";

    // About 3 KB in pieces of 160 bytes, one every 100 ms.
    std::string trickle;
    std::string trickleRows = "kept";
    // 60 inserts, t10 to t69, each 50 bytes: 3000 bytes before the raise, about 19 pieces of 160
    // bytes.
    for (int i = 10; i < 70; ++i) {
        trickle += insert("t" + std::to_string(i));
        trickleRows += "|t" + std::to_string(i);
    }
    Reply slow = body(trickle);
    slow.tail = kRaise;
    slow.piece = 160;
    slow.pause = std::chrono::milliseconds(100);

    // Cut after one byte, the client has received only "7", the very answer that would start an
    // update, so this case checks that a reply cut short is not taken as valid.
    Reply checkCut = body("7 (the newest database of acts)");
    checkCut.cutAfter = 1;
    Reply scriptCut = body(good);
    // 48 + 48 = 96 bytes: both inserts arrive whole, yet the expected rows stay "kept", so nothing
    // may run unless the whole reply arrived.
    scriptCut.cutAfter = insert("a").size() + insert("b").size();  // only the raise is missing

    // ATTACH and load_extension are refused by the statement guard; VACUUM INTO
    // fails because every statement runs inside its own transaction.
    const std::string outside = dataDir() + "/outside.dat";
    // Expected afterwards are rows "kept|a|c" and version 7: the escaping statements fail on their
    // own while the others commit, and the folder and working-directory checks find no file they
    // could have made.
    const std::string escapes =
        insert("a") + "ATTACH '" + outside + "' AS outside;\n" +
        "create table outside.stolen (x);\n" + "ATTACH 'outside-relative.dat' AS nearby;\n" +
        "VACUUM INTO '" + dataDir() + "/copy.dat';\n" +
        "select load_extension('libsqlite3_mod_fake');\n" + insert("c") + kRaise;

    // Faults of the server or transport log one error and change nothing; faults inside the script
    // log nothing. A script that is not UTF-8 runs nothing at all, while a failing statement is
    // skipped alone, e.g. abs() of the smallest 64-bit integer overflows, so the 'b' row of that
    // same insert is lost too.
    const Case cases[] = {
        {"refused connection", true, body("7"), body(good), false, true, "kept", "5"},
        {"version check 404", false, body("Not Found", 404), body(good), false, true, "kept", "5"},
        {"version check 500", false, body("7", 500), body(good), false, true, "kept", "5"},
        {"version check cut off", false, checkCut, body(good), false, true, "kept", "5"},
        {"script 404", false, body("7"), body("Not Found", 404), true, true, "kept", "5"},
        {"script 500 with a script", false, body("7"), body(good, 500), true, true, "kept", "5"},
        {"script cut off", false, body("7"), scriptCut, true, true, "kept", "5"},
        {"script of 100 MiB", false, body("7"), big, true, false, bigRows, "7"},
        {"script trickling in", false, body("7"), slow, true, false, trickleRows, "7"},
        {"script not UTF-8", false, body("7"), body(insert("a") + insert("caf\xE9") + kRaise), true,
         false, "kept", "5"},
        {"middle statement not SQL", false, body("7"),
         body(insert("a") + "insert into NoSuchTable values (1);\n" + insert("c") + kRaise), true,
         false, "kept|a|c", "7"},
        {"middle statement fails halfway", false, body("7"),
         body(insert("a") +
              "insert into StatoraWindowsDesktop values ('b'), (abs(-9223372036854775808));\n" +
              insert("c") + kRaise),
         true, false, "kept|a|c", "7"},
        {"script reaching outside the database", false, body("7"), body(escapes), true, false,
         "kept|a|c", "7"},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshLawDatabase();
        // Snapshot taken after the fresh database is built, compared after the update.
        const std::string before = contentOf(law->dbPath(), untouchedTables);
        server.clear();
        server.serve(kCheck, c.check);
        server.serve(kScript, c.script);
        // The refused case uses the shared refusing address instead of this fixture's server, so
        // the server must see no request.
        useServer(c.refused ? UpdateServer::refusingAddress() : server.address());
        log.clear();
        // Only message boxes shown from here on count for this case.
        const std::size_t shownBefore = dialogs.shown().size();

        // Constructed here, it restarts the peak, so growth covers only this update.
        const PeakMemory memory;
        const auto start = std::chrono::steady_clock::now();
        ASSERT_TRUE(checkForActUpdates());
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        const long peakGrowthKb = memory.growthKb();
        // Printed for reading only; neither time nor memory here fails the test.
        std::printf("%-40s %6.2f s, peak memory +%ld MiB\n", c.name.c_str(), took.count(),
                    peakGrowthKb / 1024);

        std::vector<std::string> expectedRequests;
        if (!c.refused) expectedRequests.push_back(kCheck);
        if (c.scriptFetched) expectedRequests.push_back(kScript);
        EXPECT_EQ(server.requests(), expectedRequests);

        if (c.errorLogged) {
            EXPECT_EQ(log.lines().size(), 1u);
            for (const auto& [level, line] : log.lines()) {
                EXPECT_EQ(level, wxLOG_Error);
                EXPECT_TRUE(line.StartsWith(kFailure)) << line;
                EXPECT_GT(line.size(), kFailure.size()) << "names the error";
            }
        } else {
            // gtest evaluates the streamed message only on failure, when the list is non-empty, so
            // indexing its first line is reached only then.
            EXPECT_TRUE(log.lines().empty()) << log.lines()[0].second;
        }
        EXPECT_EQ(dialogs.shown().size(), shownBefore) << "no message box of its own";

        EXPECT_EQ(rows(), c.rows);
        EXPECT_EQ(law->scalar("select DbVersion from DBUpgrade"), c.version);
        EXPECT_EQ(law->scalar("pragma integrity_check"), "ok");
        // Byte-for-byte equality of the tables no script names.
        EXPECT_EQ(contentOf(law->dbPath(), untouchedTables), before);
        EXPECT_EQ(filesIn(dataDir()), std::set<std::string>{"misc.dat"});
        // A relative ATTACH would create its file in the working directory, not the data folder.
        EXPECT_FALSE(fs::exists("outside-relative.dat"));

        // The script is held once, by the reply; SQLite holds one statement at a
        // time and its own cache.
        const long bodyKb = static_cast<long>(c.script.length() / 1024);
        EXPECT_LT(peakGrowthKb, 5 * bodyKb / 2 + kAllocatorSlackKb);
    }
}

TEST_F(UpdateFaultsTest, AReplyPastTheDownloadLimitFailsNamingItAndChangesNothing) {
    // 1 MiB, matching the limit of 1 passed to useServer below.
    const std::size_t limit = std::size_t(1) << 20;  // max_download_mb = 1
    // A sound script of inserts that raises the version, padded to length.
    const auto sized = [](std::size_t length, bool declared) {
        Reply reply = body(insert("p"));
        reply.repeat = (length - kRaise.size()) / reply.unit.size();
        reply.tail = std::string(length - kRaise.size() - reply.length(), '\n') + kRaise;
        reply.undeclared = !declared;
        return reply;
    };
    // Sent as fast as it is read; the server gives up after 256 MiB so that a
    // client without a limit fails the test instead of filling the machine.
    Reply endless = body(insert("e"));
    endless.endless = true;
    // 256 MiB, far past the 1 MiB limit, so only a client that stops reading ends the case
    // promptly.
    endless.cutAfter = std::size_t(256) << 20;

    const struct {
        std::string name;
        Reply check;
        Reply script;
        bool scriptFetched;
    } cases[] = {
        {"endless script", body("7"), endless, true},
        {"script a byte past the limit, declared", body("7"), sized(limit + 1, true), true},
        {"script a byte past the limit, undeclared", body("7"), sized(limit + 1, false), true},
        {"endless version check", endless, body(kRaise), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        freshLawDatabase();
        server.clear();
        server.serve(kCheck, c.check);
        server.serve(kScript, c.script);
        useServer(server.address(), 1);
        log.clear();
        const std::size_t shownBefore = dialogs.shown().size();

        const PeakMemory memory;
        ASSERT_TRUE(checkForActUpdates());
        // Growth must stay within the slack alone: nothing near the limit may be kept.
        EXPECT_LT(memory.growthKb(), kAllocatorSlackKb);

        std::vector<std::string> expectedRequests{kCheck};
        if (c.scriptFetched) expectedRequests.push_back(kScript);
        EXPECT_EQ(server.requests(), expectedRequests);
        std::vector<std::string> logged;
        // Each line is prefixed with its level, so one comparison checks both level and exact
        // text.
        for (const auto& [level, line] : log.lines())
            logged.push_back((level == wxLOG_Error ? "error: " : "other: ") + line.utf8_string());
        EXPECT_EQ(logged, std::vector<std::string>{"error: " + kFailure +
                                                   "The reply is larger than 1 MB, the limit "
                                                   "max_download_mb sets in statora.conf"});
        EXPECT_EQ(dialogs.shown().size(), shownBefore);
        // Only the "kept" row remains.
        EXPECT_EQ(law->scalar("select count(*) from StatoraWindowsDesktop"), "1") << "only kept";
        EXPECT_EQ(law->scalar("select DbVersion from DBUpgrade"), "5");
    }
}

// Another program that runs short selects one after another until it is told to stop.
class BusyReader {
public:
    // Runs in this process on its own connection and thread, started at once and looping until the
    // destructor sets the flag.
    explicit BusyReader(const std::string& path) {
        thread_ = std::thread([this, path] {
            sqlite3* db = nullptr;
            sqlite3_open(path.c_str(), &db);
            while (!stop_) {
                sqlite3_exec(db, "select count(*), max(Name) from StatoraWindowsDesktop", nullptr,
                             nullptr, nullptr);
                ++selects_;
            }
            sqlite3_close(db);
        });
    }
    ~BusyReader() {
        // The loop sees the flag after its current select, then the connection closes before join
        // returns.
        stop_ = true;
        thread_.join();
    }
    long selects() const { return selects_; }

private:
    std::atomic<bool> stop_{false};
    std::atomic<long> selects_{0};
    std::thread thread_;
};

TEST_F(UpdateFaultsTest, TheSurroundingsFailingLeaveTheDatabaseAsItWasAndSaySo) {
    std::string script;
    // 300 inserts, r0 to r299, then the raise.
    for (int i = 0; i < 300; ++i) script += insert("r" + std::to_string(i));
    script += kRaise;
    std::string allRows = "kept";
    for (int i = 0; i < 300; ++i) allRows += "|r" + std::to_string(i);
    const std::string notRead = "The version of the law database could not be read: ";
    const std::string notApplied = "The update could not be applied: ";
    // Each value sets up one condition around the update before it starts.
    enum class Around { busyReader, writeLock, exclusiveLock, missingFile };
    const struct Case {
        const char* name;
        Around around;
        bool scriptFetched;
        std::string message;  // how the one message box starts (none when empty)
        std::string why;      // a part of it
        std::string rows, version;
    } cases[] = {
        {"another program reads meanwhile", Around::busyReader, true, "", "", allRows, "7"},
        {"another program writes past the busy timeout", Around::writeLock, true, notApplied,
         "in use by another program", "kept", "5"},
        {"another program holds the whole file", Around::exclusiveLock, false, notRead,
         "in use by another program", "kept", "5"},
        {"misc.dat is missing", Around::missingFile, false, notRead, "is missing", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshLawDatabase();
        server.clear();
        server.serve(kCheck, body("7"));
        server.serve(kScript, body(script));
        const std::size_t shownBefore = dialogs.shown().size();
        {
            std::unique_ptr<LockHolder> lock;
            std::unique_ptr<BusyReader> reader;
            switch (c.around) {
                case Around::busyReader:
                    reader = std::make_unique<BusyReader>(law->dbPath());
                    break;
                case Around::writeLock:
                    // BEGIN IMMEDIATE still allows reads, so the version is read and the script
                    // fetched, and only applying it fails.
                    lock =
                        std::make_unique<LockHolder>(law->dbPath(), LockHolder::Kind::PendingWrite);
                    break;
                case Around::exclusiveLock:
                    // BEGIN EXCLUSIVE blocks reading too, so the update fails before contacting
                    // the server.
                    lock = std::make_unique<LockHolder>(law->dbPath(), LockHolder::Kind::Exclusive);
                    break;
                case Around::missingFile:
                    // Expected rows are empty for this case, meaning the file must still be absent
                    // afterwards.
                    fs::remove(law->dbPath());
                    break;
            }
            ASSERT_TRUE(checkForActUpdates());
            if (reader) {
                // The reader made progress while the update ran.
                EXPECT_GT(reader->selects(), 0);
            }
        }
        std::vector<std::string> expectedRequests;
        // When the version could not be read, no request is made at all.
        if (c.message != notRead) expectedRequests.push_back(kCheck);
        if (c.scriptFetched) expectedRequests.push_back(kScript);
        EXPECT_EQ(server.requests(), expectedRequests);

        const std::vector<guitest::DialogRecorder::Shown> shown(
            dialogs.shown().begin() + static_cast<long>(shownBefore), dialogs.shown().end());
        if (c.message.empty()) {
            // The ternary avoids indexing an empty list when building the message.
            EXPECT_TRUE(shown.empty()) << (shown.empty() ? wxString() : shown[0].message);
        } else {
            ASSERT_EQ(shown.size(), 1u);
            const std::string text = shown[0].message.utf8_string();
            // rfind with position 0 matches only at the start, a starts-with check.
            EXPECT_EQ(text.rfind(c.message, 0), 0u) << text;
            EXPECT_NE(text.find(c.why), std::string::npos) << text;
            if (c.message == notApplied) {
                EXPECT_NE(text.find("The law database was not changed."), std::string::npos);
            }
            EXPECT_TRUE(shown[0].style & wxICON_ERROR);
        }
        if (c.rows.empty()) {
            EXPECT_FALSE(fs::exists(law->dbPath())) << "the update created the database";
        } else {
            EXPECT_EQ(rows(), c.rows);
            EXPECT_EQ(law->scalar("select DbVersion from DBUpgrade"), c.version);
            EXPECT_EQ(law->scalar("pragma integrity_check"), "ok");
        }
    }
}
