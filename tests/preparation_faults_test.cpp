// The table-rewriting tools when the surroundings fail or the process is killed:
// the table is left exactly as it was, one line on standard error names the
// table and the failure, and the process ends with status 1. An update that
// fails on its own content does none of that.
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>

#include "core/preparation_tools.h"
#include "easyencrypt/encrypt.h"
#include "support/database_file.h"
#include "support/law_fixture.h"
#include "support/lock_holder.h"

namespace fs = std::filesystem;
using easyencrypt::encrypt;

namespace {
const std::string kTable = "actone0001";
const std::string kKey = "ActKey42";
const std::string kDone = "Operation done successfully\n";

// An act table of `rows` sections whose texts grow when enciphered, so that
// rewriting it needs pages that the file does not have yet.
void addActTable(const LawFixture& law, int rows) {
    law.exec("create table " + kTable +
             " (SrNo integer, ChapterNo text, ChapterName text, ActId text, SectionName text, "
             "Description text)");
    law.exec("with recursive n(i) as (select 1 union all select i + 1 from n where i < " +
             std::to_string(rows) + ") insert into " + kTable +
             " select i, i / 10, 'General', '1.' || i, 'Section ' || i, "
             "'<p>' || hex(zeroblob(150)) || i || '</p>' from n");
}

// Each row's five texts, in SrNo order, as they are stored.
std::vector<std::vector<std::string>> textsOf(const std::string& db) {
    std::vector<std::vector<std::string>> rows;
    for (const std::string& line :
         columnOf(db,
                  "select ChapterNo || char(9) || ChapterName || char(9) || ActId || "
                  "char(9) || SectionName || char(9) || Description from " +
                      kTable + " order by SrNo")) {
        std::vector<std::string> texts;
        std::istringstream fields(line);
        for (std::string field; std::getline(fields, field, '\t');) texts.push_back(field);
        rows.push_back(texts);
    }
    return rows;
}

std::string dumpOf(const std::vector<std::vector<std::string>>& rows) {
    std::string dump;
    for (const auto& texts : rows) {
        for (const std::string& text : texts) dump += text + '\t';
        dump += '\n';
    }
    return dump;
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// "" when the two dumps are equal, else how many lines differ and the first of
// them (dumps of whole tables are too long to show).
std::string difference(const std::string& expected, const std::string& actual) {
    const auto a = linesOf(expected), b = linesOf(actual);
    std::string first;
    int differing = 0;
    for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        const std::string x = i < a.size() ? a[i] : "<none>", y = i < b.size() ? b[i] : "<none>";
        if (x != y && differing++ == 0) first = "expected \"" + x + "\", found \"" + y + "\"";
    }
    return differing == 0 ? "" : std::to_string(differing) + " lines differ; first " + first;
}

int occurrences(const std::string& text, const std::string& part) {
    int n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// The tool's connection with room for only a few more pages: a disk that fills.
void fewPagesLeft(sqlite3* db) {
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA page_count", -1, &stmt, nullptr);
    sqlite3_step(stmt);
    const std::string limit = std::to_string(sqlite3_column_int64(stmt, 0) + 3);
    sqlite3_finalize(stmt);
    sqlite3_exec(db, ("PRAGMA max_page_count = " + limit).c_str(), nullptr, nullptr, nullptr);
}

struct ToolConnectionSetup {
    explicit ToolConnectionSetup(std::function<void(sqlite3*)> setup) {
        core::setToolConnectionSetup(std::move(setup));
    }
    ~ToolConnectionSetup() { core::setToolConnectionSetup({}); }
};

// Root writes to any file: the tool then runs as nobody.
void withoutPrivileges() {
    if (geteuid() != 0) return;
    if (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0) _exit(3);
}

// A fault that refuses the update of one row, with RAISE(rollback) or RAISE(abort).
std::function<std::shared_ptr<void>(const LawFixture&)> freezeRow(int srNo, const char* raise) {
    return [srNo, raise](const LawFixture& law) {
        law.exec("create trigger refuse before update on " + kTable +
                 " when old.SrNo = " + std::to_string(srNo) + " begin select raise(" + raise +
                 ", 'section is frozen'); end");
        return std::shared_ptr<void>();
    };
}

// Standard error of a failed table: exactly one line naming the table and the failure.
std::string oneLineNaming(const std::string& words) {
    return "^Statora: [^\n]*" + kTable + "[^\n]*" + words + "[^\n]*\n$";
}
}  // namespace

TEST(PreparationToolFaults, AFailureOfTheSurroundingsLeavesTheTableAsItWasAndEndsTheTool) {
    constexpr int kRows = 120;
    constexpr int kRefusedRow = 60;
    const struct {
        const char* name;
        // Sets up the fault; what it returns holds it while the tool runs.
        std::function<std::shared_ptr<void>(const LawFixture&)> arrange;
        void (*inToolProcess)();
        int status;
        std::string stderrPattern;
    } cases[] = {
        {"a full disk",
         [](const LawFixture&) { return std::make_shared<ToolConnectionSetup>(fewPagesLeft); },
         nullptr, 1, oneLineNaming("the disk is full")},
        {"another program holds an exclusive lock",
         [](const LawFixture& law) {
             return std::make_shared<LockHolder>(law.dbPath(), LockHolder::Kind::Exclusive);
         },
         nullptr, 1, oneLineNaming("in use by another program")},
        {"another program is writing",
         [](const LawFixture& law) {
             return std::make_shared<LockHolder>(law.dbPath(), LockHolder::Kind::PendingWrite);
         },
         nullptr, 1, oneLineNaming("in use by another program")},
        {"another program keeps reading past the commit",
         [](const LawFixture& law) {
             return std::make_shared<LockHolder>(law.dbPath(), LockHolder::Kind::Reading);
         },
         nullptr, 1, oneLineNaming("in use by another program")},
        {"a read-only file",
         [](const LawFixture& law) {
             fs::permissions(law.dbPath(), fs::perms::owner_read | fs::perms::group_read |
                                               fs::perms::others_read);
             fs::permissions(law.dir().path(), fs::perms::owner_all | fs::perms::group_read |
                                                   fs::perms::group_exec | fs::perms::others_read |
                                                   fs::perms::others_exec);
             return std::shared_ptr<void>();
         },
         withoutPrivileges, 1, oneLineNaming("cannot be written")},
        {"a damaged page in the table",
         [](const LawFixture& law) {
             // The last page holds the table's last rows.
             std::string bytes = fileBytes(law.dbPath());
             std::fill(bytes.end() - 4096, bytes.end(), '\0');
             writeFileBytes(law.dbPath(), bytes);
             return std::shared_ptr<void>();
         },
         nullptr, 1, oneLineNaming("damaged")},
        {"an update that rolls back its transaction", freezeRow(kRefusedRow, "rollback"), nullptr,
         1, oneLineNaming("section is frozen")},
        // A failure of one update's content alone: the other rows are rewritten.
        {"an update refused on its content", freezeRow(kRefusedRow, "abort"), nullptr, 0, "^$"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LawFixture law;
        addActTable(law, kRows);
        const auto plain = textsOf(law.dbPath());
        const std::string dump = contentsExcept(law.dbPath(), {});
        const auto fault = c.arrange(law);
        const std::string before = fileBytes(law.dbPath());
        EXPECT_EXIT(
            {
                if (c.inToolProcess != nullptr) c.inToolProcess();
                std::freopen("/dev/null", "w", stdout);
                core::encryptMasterTable(law.dbPath(), kTable, kKey);
                std::exit(0);
            },
            testing::ExitedWithCode(c.status), c.stderrPattern);
        if (c.status != 0) {
            // Not one byte of the file changed.
            EXPECT_TRUE(fileBytes(law.dbPath()) == before)
                << difference(dump, contentsExcept(law.dbPath(), {}));
        } else {
            auto expected = plain;
            for (std::size_t row = 0; row < expected.size(); ++row)
                if (row + 1 != kRefusedRow)
                    for (std::string& text : expected[row]) text = encrypt(text, kKey);
            EXPECT_EQ(difference(dumpOf(expected), dumpOf(textsOf(law.dbPath()))), "");
            EXPECT_EQ(integrityCheck(law.dbPath()), "ok");
        }
    }
}

TEST(PreparationToolFaults, AKilledRewriteLeavesTheTableAsItWasAndTheNextRunIsWhole) {
    LawFixture law;
    addActTable(law, 3000);
    const std::string before = contentsExcept(law.dbPath(), {});
    const std::string bytesBefore = fileBytes(law.dbPath());

    // The table after one run without a kill, on a copy.
    const std::string copy = law.dir().file("copy.dat");
    fs::copy_file(law.dbPath(), copy);
    testing::internal::CaptureStdout();
    core::encryptMasterTable(copy, kTable, kKey);
    testing::internal::GetCapturedStdout();
    const std::string once = contentsExcept(copy, {});
    ASSERT_NE(once, before);

    int out[2];
    ASSERT_EQ(pipe(out), 0);
    std::fflush(stdout);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        // A page cache this small writes changed pages into the file long before
        // the commit, as the rewrite of a large table does.
        core::setToolConnectionSetup([](sqlite3* db) {
            sqlite3_exec(db, "PRAGMA cache_size = 8", nullptr, nullptr, nullptr);
        });
        core::encryptMasterTable(law.dbPath(), kTable, kKey);
        _exit(0);
    }
    close(out[1]);
    // Once 400 rows are written the reading stops; the child then stalls on the
    // full pipe (64 KiB, some 1,500 rows of traces) well before its last row.
    std::string seen;
    char piece[4096];
    while (occurrences(seen, kDone) < 400) {
        const ssize_t n = read(out[0], piece, sizeof piece);
        if (n <= 0) break;
        seen.append(piece, static_cast<std::size_t>(n));
    }
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(out[0]);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the tool ended before the kill";
    EXPECT_GE(occurrences(seen, kDone), 400);

    // The killed run left changed pages in the file and their old contents in
    // the journal; the next connection puts them back.
    EXPECT_TRUE(fs::exists(law.dbPath() + "-journal"));
    EXPECT_FALSE(fileBytes(law.dbPath()) == bytesBefore);
    EXPECT_EQ(difference(before, contentsExcept(law.dbPath(), {})), "");
    EXPECT_EQ(integrityCheck(law.dbPath()), "ok");
    testing::internal::CaptureStdout();
    core::encryptMasterTable(law.dbPath(), kTable, kKey);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(difference(once, contentsExcept(law.dbPath(), {})), "");
}
