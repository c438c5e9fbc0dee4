// The reader's core on damaged copies of the sample law database. Every operation
// must give its default, or what it can still read, without crashing or ending
// the process; reads change nothing, and a write changes only what it is for.
// A copy stored in UTF-16, a valid encoding of SQLite, reads like the original.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "core/act_reading.h"
#include "core/act_search.h"
#include "core/act_structure.h"
#include "core/catalogue.h"
#include "core/database.h"
#include "core/database_version.h"
#include "core/font_size_setting.h"
#include "core/installation_settings.h"
#include "core/law_keys.h"
#include "easyencrypt/encrypt.h"
#include "quiet_stdout.h"
#include "support/database_file.h"
#include "support/temp_dir.h"

using namespace core;

namespace {
// Every case starts from a byte copy of this sample, and the sample itself is only ever read.
const std::string kSample = STATORA_SAMPLE_DIR "/misc.dat";
// These are the font size the write stores and the statement the upgrade runs. Once both take
// effect, a copy must read this font size and version 7.
const char kNewFontSize[] = "LARGEST";
const char kUpdateStatement[] = "update DBUpgrade set DbVersion = 7";
const int kUpdatedVersion = 7;
// What the reading notes when the version cannot be read at all.
const int kUnreadableVersion = -1000;

// The act that every operation is asked about, as the intact sample holds it,
// and a second act of the catalogue.
struct Subject {
    // contentKey deciphers the catalogue. actKey is derived from keyValue and contentKey and
    // deciphers the act's own tables.
    std::string contentKey, country, act, table, keyValue, actKey;
    int section = 0;     // an act-table row, read directly
    int mappedCase = 0;  // a UICase leaf, read through the ActMap
    std::string searchValue;
    std::string otherTable, otherKeyValue;
};

// What each read of the core gives for the subject.
struct Reading {
    std::vector<std::string> countries, acts;
    std::string tableName, keyValue, levelMap;
    std::vector<std::string> groupLists, treeRows, section, mappedSection, listing, matches;
    // These two defaults are what a read gives when it finds nothing. kDefaults resets to them,
    // and a missing settings or version table falls back to them.
    std::string fontSize = "MEDIUM";
    int version = 1;
};

// Joins the five section fields with '|', so a section whose fields all read as empty shows as
// "||||".
std::string joined(const SectionTexts& t) {
    return t.chapterNo + "|" + t.chapterName + "|" + t.actId + "|" + t.sectionName + "|" +
           t.description;
}

std::vector<std::string> shown(const std::vector<SectionTexts>& sections) {
    std::vector<std::string> out;
    for (const auto& s : sections) out.push_back(joined(s));
    return out;
}

// Shows a listing as SrNo, ':' and its text, so entries with one SrNo can be picked out by prefix.
std::vector<std::string> shown(const std::vector<SectionListing>& listings) {
    std::vector<std::string> out;
    for (const auto& l : listings) out.push_back(std::to_string(l.srNo) + ":" + l.text);
    return out;
}

// Runs every read of the core in a fixed order against one database for one subject, and fills a
// Reading for expectReading to compare.
Reading read(const std::string& db, const Subject& s) {
    const sample_db::QuietStdout quiet;  // every step traces a line
    Reading r;
    r.countries = LoadCountriesList(db, s.contentKey);
    r.acts = LoadActList(db, s.contentKey, s.country);
    r.tableName = GetMasterTableName(db, s.contentKey, s.country, s.act);
    r.keyValue = GetMasterDBNameInApp(db, s.contentKey, s.country, s.act);
    r.levelMap = GetUIMap(db, s.table, s.actKey);
    r.groupLists = GetUIFancyAdapter(db, s.table, s.actKey);
    for (const TreeRow& row : readTreeRows(db, s.table, s.actKey))
        r.treeRows.push_back(std::to_string(row.id) + ":" + row.label);
    r.section = shown(readSectionRows(db, s.table, s.section, true, s.actKey));
    r.mappedSection = shown(readSectionRows(db, s.table, s.mappedCase, false, s.actKey));
    r.listing = shown(listSections(db, s.table, s.actKey));
    r.matches = shown(searchSections(db, s.table, s.actKey, s.searchValue));
    r.fontSize = getFontSize(db);
    // The version read is the one call here wrapped in a try. A DatabaseError is recorded as
    // kUnreadableVersion, so an unreadable file differs from a missing version table, which reads
    // as 1.
    try {
        r.version = getCurrentDBVersion(db);
    } catch (const DatabaseError&) {
        r.version = kUnreadableVersion;
    }
    return r;
}

// Compares field by field, so a failure names the one read that went wrong.
void expectReading(const Reading& got, const Reading& want) {
    EXPECT_EQ(got.countries, want.countries);
    EXPECT_EQ(got.acts, want.acts);
    EXPECT_EQ(got.tableName, want.tableName);
    EXPECT_EQ(got.keyValue, want.keyValue);
    EXPECT_EQ(got.levelMap, want.levelMap);
    EXPECT_EQ(got.groupLists, want.groupLists);
    EXPECT_EQ(got.treeRows, want.treeRows);
    EXPECT_EQ(got.section, want.section);
    EXPECT_EQ(got.mappedSection, want.mappedSection);
    EXPECT_EQ(got.listing, want.listing);
    EXPECT_EQ(got.matches, want.matches);
    EXPECT_EQ(got.fontSize, want.fontSize);
    EXPECT_EQ(got.version, want.version);
}

// Picks the subject from the intact sample. Catalogue row 1 gives the act, and row 2 gives another
// act's table and key value for duplicate_keys.
Subject findSubject() {
    using easyencrypt::decrypt;
    Subject s;
    // The content key is the default law name from the shipped installation settings.
    s.contentKey = getDefaultLawName(loadInstallationSettings(STATORA_SHIPPED_SETTINGS));
    // Runs a query on the sample and returns its first value; at throws if the query found
    // nothing.
    const auto row = [](const char* column, int srNo) {
        return columnOf(kSample, std::string("select ") + column +
                                     " from DbInfo where SrNo = " + std::to_string(srNo))
            .at(0);
    };
    // Country and act names are stored enciphered with the content key, while DBName and
    // DBNameInApp are used as stored.
    s.country = decrypt(row("Cnt", 1), s.contentKey);
    s.act = decrypt(row("DBNNN", 1), s.contentKey);
    s.table = row("DBName", 1);
    s.keyValue = row("DBNameInApp", 1);
    s.actKey = deriveActKey(s.keyValue, s.contentKey);
    s.otherTable = row("DBName", 2);
    s.otherKeyValue = row("DBNameInApp", 2);
    const std::string actMap = "\"" + s.table + "ActMap\"";
    s.mappedCase = std::stoi(columnOf(kSample, "select CaseID from " + actMap).at(0));
    // The section is the largest SrNo of the act table that the mapped case does not map to. This
    // keeps the direct and mapped readings apart, as the subject test checks.
    s.section =
        std::stoi(columnOf(kSample, "select max(SrNo) from \"" + s.table + "\" where SrNo not in " +
                                        "(select SectionId from " + actMap +
                                        " where CaseID = " + std::to_string(s.mappedCase) + ")")
                      .at(0));
    const sample_db::QuietStdout quiet;
    // Searching for the section's own name makes sure the search has at least one match.
    s.searchValue = readSectionRows(kSample, s.table, s.section, true, s.actKey).at(0).sectionName;
    return s;
}

// ---- The damage done to a copy, and what the reading becomes -----------------

using Damage = std::function<void(const std::string& db, const Subject&)>;
using Expect = std::function<void(Reading&, const Subject&)>;

// A fixed seed makes every run write the same bytes, so a failing case repeats.
std::string randomBytes(std::size_t size) {
    std::mt19937 random(20240611);
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(random() & 0xFF);
    return bytes;
}

Damage truncateTo(std::size_t size) {
    return [size](const std::string& db, const Subject&) {
        // substr keeps the whole file when size is larger than the file.
        writeFileBytes(db, fileBytes(db).substr(0, size));
    };
}

Damage truncateToHalf() {
    return [](const std::string& db, const Subject&) {
        const std::string bytes = fileBytes(db);
        writeFileBytes(db, bytes.substr(0, bytes.size() / 2));
    };
}

// Keeps the first `kept` bytes (the file header) and makes the rest random.
Damage randomAfter(std::size_t kept) {
    return [kept](const std::string& db, const Subject&) {
        const std::string bytes = fileBytes(db);
        writeFileBytes(db, bytes.substr(0, kept) + randomBytes(bytes.size() - kept));
    };
}

// The name goes into the SQL unquoted, so it must be a plain identifier.
Damage dropTable(const std::string& name) {
    return [name](const std::string& db, const Subject&) { runSql(db, "drop table " + name); };
}

// Drops the subject's act table ("") or one of its companions ("UICase", ...).
Damage dropActTable(const std::string& suffix) {
    // The act's tables are named after s.table, so the quotes enclose the table name together with
    // the suffix.
    return [suffix](const std::string& db, const Subject& s) {
        runSql(db, "drop table \"" + s.table + suffix + "\"");
    };
}

// NULL in every column, or in every column declared as text.
Damage nullEverywhere(bool textOnly) {
    return [textOnly](const std::string& db, const Subject&) {
        // Walks every table the schema lists and sets each column to NULL in every row. With
        // textOnly, only columns whose declared type is text, in any case, are touched.
        for (const std::string& table :
             columnOf(db, "select name from sqlite_master where type = 'table'"))
            for (const std::string& column :
                 columnOf(db, "select name from pragma_table_info('" + table + "')" +
                                  (textOnly ? " where lower(type) = 'text'" : "")))
                runSql(db, "update \"" + table + "\" set \"" + column + "\" = NULL");
    };
}

Damage storedInUtf16() {
    return [](const std::string& db, const Subject&) {
        // Writes a UTF-16 copy to a side file and confirms its encoding. Its bytes then replace
        // the copy, so the test goes on using the same path.
        const std::string copy = db + ".utf16";
        copyAsUtf16(db, copy);
        ASSERT_EQ(columnOf(copy, "PRAGMA encoding"), std::vector<std::string>{"UTF-16le"});
        writeFileBytes(db, fileBytes(copy));
    };
}

Damage sql(const std::string& statements) {
    return [statements](const std::string& db, const Subject&) { runSql(db, statements); };
}

// kSame keeps the intact reading. kDefaults replaces it with a fresh Reading: every read empty,
// font size MEDIUM, version 1.
const Expect kSame = [](Reading&, const Subject&) {};
const Expect kDefaults = [](Reading& r, const Subject&) { r = Reading(); };
// Every read gives its default, but the version is reported as unreadable
// rather than read as 1 (which would offer an update from the first version).
const Expect kUnreadable = [](Reading& r, const Subject&) {
    r = Reading();
    r.version = kUnreadableVersion;
};

// Which lock, if any, a WriteLock holds on the copy while the reads and writes run.
enum class Lock { none, reserved, exclusive };

// One kind of damage: how to harm the copy, how the intact reading changes, which of the two
// writes must then take effect, and what lock is held.
struct Case {
    const char* name;
    Damage damage;
    Expect expect;
    bool fontSizeWritten;  // whether the font-size write and the update statement
    bool versionWritten;   // take effect
    Lock lock;
};

// Lets gtest print a case by its name in messages.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

const Damage kNoDamage = [](const std::string&, const Subject&) {};

// A zero-length file is an empty SQLite database, so it reads as plain defaults with version 1. A
// file cut inside or after its header, or filled with random bytes, instead makes the version read
// fail.
const Case kCases[] = {
    {"intact", kNoDamage, kSame, true, true, Lock::none},
    {"stored_in_UTF_16", storedInUtf16(), kSame, true, true, Lock::none},
    {"truncated_to_nothing", truncateTo(0), kDefaults, false, false, Lock::none},
    {"truncated_inside_the_header", truncateTo(60), kUnreadable, false, false, Lock::none},
    {"truncated_to_half", truncateToHalf(), kUnreadable, false, false, Lock::none},
    {"random_bytes",
     [](const std::string& db, const Subject&) {
         writeFileBytes(db, randomBytes(fileBytes(db).size()));
     },
     kUnreadable, false, false, Lock::none},
    {"random_pages_after_a_sound_header", randomAfter(100), kUnreadable, false, false, Lock::none},
    {"no_UICase_table", dropActTable("UICase"),
     [](Reading& r, const Subject&) {
         // Without UICase there are no tree rows, and the mapped section, reached from a UICase
         // leaf, is gone as well.
         r.treeRows.clear();
         r.mappedSection.clear();
     },
     true, true, Lock::none},
    {"no_UIMap_table", dropActTable("UIMap"),
     [](Reading& r, const Subject&) { r.levelMap.clear(); }, true, true, Lock::none},
    {"no_UIFancyAdapter_table", dropActTable("UIFancyAdapter"),
     [](Reading& r, const Subject&) { r.groupLists.clear(); }, true, true, Lock::none},
    {"no_ActMap_table", dropActTable("ActMap"),
     [](Reading& r, const Subject&) { r.mappedSection.clear(); }, true, true, Lock::none},
    {"no_act_table", dropActTable(""),
     [](Reading& r, const Subject&) {
         // Without the act table every section read, listing and search is empty, while the tree,
         // level map and group lists remain.
         r.section.clear();
         r.mappedSection.clear();
         r.listing.clear();
         r.matches.clear();
     },
     true, true, Lock::none},
    {"no_settings_table", dropTable("ldgq2rb2781r"),
     [](Reading& r, const Subject&) { r.fontSize = "MEDIUM"; }, false, true, Lock::none},
    {"no_version_table", dropTable("DBUpgrade"), [](Reading& r, const Subject&) { r.version = 1; },
     true, false, Lock::none},
    {"null_in_every_text_column", nullEverywhere(true),
     [](Reading& r, const Subject&) {
         r.countries = {""};  // one country, whose name reads as empty
         r.acts.clear();
         r.tableName.clear();
         r.keyValue.clear();
         r.levelMap.clear();
         for (auto& list : r.groupLists) list.clear();
         // Tree rows keep their id but their label reads as empty. Sections show five empty
         // fields, listings keep SrNo with only the dot, and the search value no longer matches
         // anything.
         for (auto& row : r.treeRows) row = row.substr(0, row.find(':') + 1);
         r.section = {"||||"};
         r.mappedSection = {"||||"};
         for (auto& entry : r.listing) entry = entry.substr(0, entry.find(':') + 1) + ".";
         r.matches.clear();
         r.fontSize.clear();
     },
     true, true, Lock::none},
    {"null_in_every_column", nullEverywhere(false),
     [](Reading& r, const Subject&) {
         // The sizes are taken before the reset, because every row survives. Each number reads as
         // 0 and each text as empty, the version included as 0.
         const std::size_t groups = r.groupLists.size(), tree = r.treeRows.size(),
                           sections = r.listing.size();
         r = Reading();
         r.groupLists.assign(groups, "");
         r.treeRows.assign(tree, "0:");
         r.listing.assign(sections, "0:.");
         r.fontSize.clear();
         r.version = 0;
     },
     true, true, Lock::none},
    {"empty_catalogue", sql("delete from DbInfo"),
     [](Reading& r, const Subject&) {
         r.countries.clear();
         r.acts.clear();
         r.tableName.clear();
         r.keyValue.clear();
     },
     true, true, Lock::none},
    {"duplicate_keys",
     [](const std::string& db, const Subject& s) {
         // A second catalogue row for the act naming the other act's tables, a
         // second level map, and a second row with the section's number.
         runSql(db, "insert into DbInfo select SrNo, Cnt, DBNNN, '" + s.otherTable + "', '" +
                        s.otherKeyValue + "', IsActive from DbInfo where DBName = '" + s.table +
                        "'");
         // A second row 0 of the level map, enciphered with the act key, is the one read.
         runSql(db, "insert into \"" + s.table + "UIMap\" values (0, '" +
                        easyencrypt::encrypt("0,1", s.actKey) + "')");
         runSql(db, "insert into \"" + s.table + "\" select * from \"" + s.table +
                        "\" where SrNo = " + std::to_string(s.section));
     },
     [](Reading& r, const Subject& s) {
         // The later catalogue row wins, so the act now names the other act's table and key value.
         r.tableName = s.otherTable;
         r.keyValue = s.otherKeyValue;
         r.levelMap = "0,1";
         // The copied act row with the section's number is read as well, after the first.
         r.section.push_back(r.section.at(0));
         const std::string entry = std::to_string(s.section) + ":";
         // Loops over a copy of each list, so appending cannot disturb the loop. Each entry with
         // the section's SrNo gains a second copy at the end, in stored order.
         for (auto* list : {&r.listing, &r.matches})
             for (const std::string& e : std::vector<std::string>(*list))
                 if (e.rfind(entry, 0) == 0) list->push_back(e);
     },
     true, true, Lock::none},
    {"two_settings_rows", sql("insert into ldgq2rb2781r values ('LARGE')"),
     [](Reading& r, const Subject&) { r.fontSize = "LARGE"; }, true, true, Lock::none},
    {"write_locked_by_another_connection", kNoDamage, kSame, false, false, Lock::reserved},
    {"exclusively_locked_by_another_connection", kNoDamage, kUnreadable, false, false,
     Lock::exclusive},
};

// Runs the main test once for each entry of kCases.
class BadDatabase : public ::testing::TestWithParam<Case> {
protected:
    static const Subject& subject() {
        // Built once on first use and shared by every case, so findSubject runs only once per
        // process.
        static const Subject s = findSubject();
        return s;
    }
    // The reading of the intact sample.
    static const Reading& intact() {
        // Read from the untouched sample, so every case compares with the same baseline.
        static const Reading r = read(kSample, subject());
        return r;
    }
};

}  // namespace

TEST(BadDatabaseSubject, IntactReadingShowsEveryOperationAtWork) {
    // Otherwise the damaged cases would compare defaults with defaults.
    const Subject s = findSubject();
    const Reading r = read(kSample, s);
    EXPECT_FALSE(r.countries.empty());
    EXPECT_FALSE(r.acts.empty());
    EXPECT_EQ(r.tableName, s.table);
    EXPECT_EQ(r.keyValue, s.keyValue);
    EXPECT_FALSE(r.levelMap.empty());
    EXPECT_GT(r.groupLists.size(), 1u);
    EXPECT_GT(r.treeRows.size(), 1u);
    EXPECT_EQ(r.section.size(), 1u);
    EXPECT_EQ(r.mappedSection.size(), 1u);
    EXPECT_NE(r.section, r.mappedSection);
    EXPECT_GT(r.listing.size(), r.matches.size());
    EXPECT_FALSE(r.matches.empty());
    // MEDIUM equals the default, so only the write shows the settings table at work. The version
    // is not 1, so a fallback to 1 is visible.
    EXPECT_EQ(r.fontSize, "MEDIUM");
    EXPECT_NE(r.version, 1);
}

// Copies the sample into a temporary directory and damages the copy. It then checks every read
// against the adjusted baseline while any lock is held, runs both writes, and checks what they
// left.
TEST_P(BadDatabase, EachOperationGivesItsDefaultAndChangesOnlyWhatItWrites) {
    const Case& c = GetParam();
    const Subject& s = subject();
    TempDir dir;
    const std::string db = dir.file("misc.dat");
    writeFileBytes(db, fileBytes(kSample));
    c.damage(db, s);
    // The bytes after the damage serve as the reference for showing that reads, and writes that do
    // not take effect, leave the file as it was.
    const std::string damaged = fileBytes(db);
    const bool writes = c.fontSizeWritten || c.versionWritten;
    const std::set<std::string> written = {"ldgq2rb2781r", "DBUpgrade"};
    // A snapshot of every table except the two written ones, taken only when some write is meant
    // to succeed.
    const std::string unwritten = writes ? contentsExcept(db, written) : std::string();

    Reading want = intact();
    c.expect(want, s);
    {
        std::unique_ptr<WriteLock> lock;
        // The lock lives until the end of this block, so the first reads and both writes run
        // against it and the later reads do not.
        if (c.lock != Lock::none) lock = std::make_unique<WriteLock>(db, c.lock == Lock::exclusive);
        {
            SCOPED_TRACE("reading");
            expectReading(read(db, s), want);
        }
        EXPECT_EQ(fileBytes(db), damaged) << "a read changed the file";
        const sample_db::QuietStdout quiet;
        // Both writes run in every case; fontSizeWritten and versionWritten record whether they
        // take effect.
        updateFontSize(db, kNewFontSize);
        executeUpgradeDBScripts(db, kUpdateStatement);
    }

    // Once a lock is gone the file reads as it is.
    Reading after = c.lock == Lock::none ? want : intact();
    if (c.fontSizeWritten) after.fontSize = kNewFontSize;
    if (c.versionWritten) after.version = kUpdatedVersion;
    {
        SCOPED_TRACE("after the writes");
        expectReading(read(db, s), after);
    }
    // When neither write takes effect, the file must be byte for byte the damaged copy.
    if (!writes) {
        EXPECT_EQ(fileBytes(db), damaged) << "a dropped write changed the file";
        return;
    }
    // After a write the database must still pass SQLite's integrity check, and every other table
    // must match the snapshot.
    EXPECT_EQ(integrityCheck(db), "ok");
    EXPECT_EQ(contentsExcept(db, written), unwritten) << "a write changed another table";
    if (c.fontSizeWritten) {  // in every row of the settings table
        EXPECT_EQ(columnOf(db, "select count(*) from ldgq2rb2781r where strFont is not '" +
                                   std::string(kNewFontSize) + "'"),
                  std::vector<std::string>{"0"});
    }
}

// Names each instance after Case::name, which is why the names use only letters, digits and
// underscores, as gtest requires.
INSTANTIATE_TEST_SUITE_P(Damages, BadDatabase, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.name);
                         });
