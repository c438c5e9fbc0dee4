/*
 * Tests the catalogue readers over DbInfo rows seeded in a LawFixture database. They list active
 * countries and acts, look up an act's table and stored key value separately or together through
 * lookUpActEntry, and derive the act key. The same file covers the font-size setting kept in table
 * ldgq2rb2781r, its mapping to a zoom step, and how opening a database file behaves. Every reader
 * takes the content key read from the installed settings.
 */
#include "core/catalogue.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/database_version.h"
#include "core/font_size_setting.h"
#include "core/law_keys.h"
#include "support/law_fixture.h"

using namespace core;
using Names = std::vector<std::string>;

namespace {
// Counts every occurrence, with each search restarting one byte past the last hit.
int countLines(const std::string& text, const std::string& line) {
    int n = 0;
    for (std::size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1))
        ++n;
    return n;
}
}  // namespace

class CatalogueTest : public ::testing::Test {
protected:
    LawFixture law;
    // The key is initialised after law because members are built in declaration order. Reordering
    // the two would read settings from a fixture not yet built.
    std::string key = getDefaultLawName(law.settings());

    void SetUp() override {
        law.addCatalogueRow("Ruritania", "Road Act", "aaaaaaaaa1", "roadkey");
        law.addCatalogueRow("Ruritania", "Tax Act", "aaaaaaaaa2", "taxkey");
        // The trailing 0 marks a row inactive: Old Act and Sylvania's act appear in no list.
        law.addCatalogueRow("Ruritania", "Old Act", "aaaaaaaaa3", "oldkey", 0);
        law.addCatalogueRow("Freedonia", "Duck Act", "bbbbbbbbb1", "duckkey");
        law.addCatalogueRow("Sylvania", "Retired Act", "ccccccccc1", "retired", 0);
    }
};

TEST_F(CatalogueTest, ContentKeyComesFromTheInstalledSettings) { EXPECT_EQ(key, law.contentKey()); }

TEST_F(CatalogueTest, ListsEachActiveCountryOnceAndItsActiveActs) {
    // Ruritania has three rows but is listed once, in insertion order. Sylvania has only an
    // inactive row and does not appear.
    EXPECT_EQ(LoadCountriesList(law.dbPath(), key), (Names{"Ruritania", "Freedonia"}));
    EXPECT_EQ(LoadActList(law.dbPath(), key, "Ruritania"), (Names{"Road Act", "Tax Act"}));
    EXPECT_EQ(LoadActList(law.dbPath(), key, "Freedonia"), (Names{"Duck Act"}));
    EXPECT_EQ(LoadActList(law.dbPath(), key, "Sylvania"), Names{});
    EXPECT_EQ(LoadActList(law.dbPath(), key, "Nowhere"), Names{});
}

TEST_F(CatalogueTest, IdentifiesAnActByCountryAndName) {
    EXPECT_EQ(GetMasterTableName(law.dbPath(), key, "Ruritania", "Tax Act"), "aaaaaaaaa2");
    const std::string keyValue = GetMasterDBNameInApp(law.dbPath(), key, "Ruritania", "Tax Act");
    EXPECT_EQ(keyValue, law.keyValueOf("taxkey"));
    EXPECT_EQ(deriveActKey(keyValue, key), "taxkey");

    // Inactive rows and unknown pairs match nothing.
    EXPECT_EQ(GetMasterTableName(law.dbPath(), key, "Ruritania", "Old Act"), "");
    // The country and the act both exist, but not as a pair, so the result is empty.
    EXPECT_EQ(GetMasterDBNameInApp(law.dbPath(), key, "Freedonia", "Tax Act"), "");
}

// A second active row for Duck Act keeps the list at one name, and both lookups return the later
// row's values.
TEST_F(CatalogueTest, TwoActiveRowsForOneActAreListedOnceAndTheLastWins) {
    law.addCatalogueRow("Freedonia", "Duck Act", "bbbbbbbbb2", "otherkey");
    EXPECT_EQ(LoadActList(law.dbPath(), key, "Freedonia"), (Names{"Duck Act"}));
    EXPECT_EQ(GetMasterTableName(law.dbPath(), key, "Freedonia", "Duck Act"), "bbbbbbbbb2");
    EXPECT_EQ(GetMasterDBNameInApp(law.dbPath(), key, "Freedonia", "Duck Act"),
              law.keyValueOf("otherkey"));
}

TEST_F(CatalogueTest, OneActsEntryIsWhatTheTwoLookupsGive) {
    law.addCatalogueRow("Freedonia", "Duck Act", "bbbbbbbbb2", "otherkey");
    law.addCatalogueRow("Freedonia", "Duck Act", "bbbbbbbbb1", "duckkey");
    const struct {
        const char* country;
        const char* act;
    } cases[] = {{"Ruritania", "Tax Act"},
                 {"Ruritania", "Old Act"},
                 {"Freedonia", "Tax Act"},
                 {"Freedonia", "Duck Act"}};  // three rows: each lookup's own last
    // For each pair, the combined entry must equal what the two separate lookups return, including
    // the empty result for inactive or unknown pairs.
    for (const auto& c : cases) {
        const ActEntry entry = lookUpActEntry(law.dbPath(), key, c.country, c.act);
        EXPECT_EQ(entry.table, GetMasterTableName(law.dbPath(), key, c.country, c.act)) << c.act;
        EXPECT_EQ(entry.keyValue, GetMasterDBNameInApp(law.dbPath(), key, c.country, c.act))
            << c.act;
    }
    // With three active Duck Act rows, the combined entry's table is bbbbbbbbb2.
    EXPECT_EQ(lookUpActEntry(law.dbPath(), key, "Freedonia", "Duck Act").table, "bbbbbbbbb2");
}

// Quotes and SQL fragments in a name are matched as plain text, so they find nothing.
TEST_F(CatalogueTest, TypedNamesCannotChangeTheStatement) {
    for (const std::string typed :
         {"x' or 1=1 --", "Road Act\" or \"1\"=\"1", "'; drop table DbInfo; --"}) {
        EXPECT_EQ(GetMasterTableName(law.dbPath(), key, "Ruritania", typed), "");
        EXPECT_EQ(LoadActList(law.dbPath(), key, typed), Names{});
    }
    // All five seeded rows remain, so no statement other than the query ran.
    EXPECT_EQ(law.scalar("select count(*) from DbInfo"), "5");
}

// Two distinct active countries come back, giving three traces: one per row plus the step that
// ends the loop.
TEST_F(CatalogueTest, EveryReadTracesOneStepMoreThanItHasRows) {
    testing::internal::CaptureStdout();
    LoadCountriesList(law.dbPath(), key);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(countLines(out, "In select while\n"), 3);
}

// The row is active (last column 1) and has only a country. Its NULL act name is listed as "".
TEST_F(CatalogueTest, NullColumnsReadAsEmptyText) {
    law.exec("insert into DbInfo values (9, ?, NULL, NULL, NULL, 1)",
             {lookupValue("Nullland", key)});
    EXPECT_EQ(LoadActList(law.dbPath(), key, "Nullland"), Names{""});
    law.exec("update DbInfo set Cnt = NULL where SrNo = 9");
    // Once the country is NULL as well, it is listed as "" after the others.
    EXPECT_EQ(LoadCountriesList(law.dbPath(), key), (Names{"Ruritania", "Freedonia", ""}));
}

// A file that does not exist gives empty lists and the MEDIUM default rather than an error.
TEST(CatalogueEmpty, AFreshFileGivesTheDefaults) {
    TempDir dir;
    const std::string path = dir.file("misc.dat");
    EXPECT_EQ(LoadCountriesList(path, "k"), Names{});
    EXPECT_EQ(GetMasterTableName(path, "k", "a", "b"), "");
    EXPECT_EQ(getFontSize(path), "MEDIUM");
    updateFontSize(path, "LARGE");  // fails unseen: there is no settings table
    EXPECT_EQ(getFontSize(path), "MEDIUM");
}

TEST(DatabaseOpen, APathBeyondAsciiOpens) {
    TempDir dir;
    const std::string path = dir.file("Jos\xC3\xA9 \xE2\x80\x94 misc.dat");
    // Opening a missing path creates it, so the script that follows runs on a new, empty database.
    getFontSize(path);  // a read creates the missing file, as SQLite does
    // Two statements separated by a semicolon run in one call.
    executeUpgradeDBScripts(path,
                            "create table ldgq2rb2781r (strFont text);"
                            "insert into ldgq2rb2781r values ('SMALL')");
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(getFontSize(path), "SMALL");
}

TEST(DatabaseOpenDeathTest, AFileThatCannotBeOpenedEndsTheProcess) {
    // The process exits with code 1, and its standard error must contain the path.
    EXPECT_EXIT(LoadCountriesList("/nonexistent-folder/misc.dat", "k"), testing::ExitedWithCode(1),
                "/nonexistent-folder/misc.dat");
}

class FontSizeTest : public ::testing::Test {
protected:
    LawFixture law;
};

TEST_F(FontSizeTest, DefaultsToMediumAndAnUpdateWithoutARowKeepsNothing) {
    EXPECT_EQ(getFontSize(law.dbPath()), "MEDIUM");
    // An update only changes existing rows, so with no row it stores nothing.
    updateFontSize(law.dbPath(), "LARGEST");
    EXPECT_EQ(getFontSize(law.dbPath()), "MEDIUM");
}

TEST_F(FontSizeTest, StoresTheNameAndTheLastRowWins) {
    law.exec("insert into ldgq2rb2781r values ('SMALL')");
    updateFontSize(law.dbPath(), "LARGEST");
    // A read returns the last row, and an update sets every row.
    EXPECT_EQ(getFontSize(law.dbPath()), "LARGEST");

    law.exec("insert into ldgq2rb2781r values ('TINY')");
    EXPECT_EQ(getFontSize(law.dbPath()), "TINY");
    updateFontSize(law.dbPath(), "LARGE");  // sets both rows
    EXPECT_EQ(law.scalar("select count(*) from ldgq2rb2781r where strFont = 'LARGE'"), "2");
}

TEST_F(FontSizeTest, ANullSizeReadsAsEmpty) {
    law.exec("insert into ldgq2rb2781r values (NULL)");
    // A stored NULL reads as an empty string, not as the MEDIUM default.
    EXPECT_EQ(getFontSize(law.dbPath()), "");
}

TEST(FontZoom, MapsTheFiveNamesExactly) {
    const struct {
        std::string name;
        int zoom;
    } cases[] = {{"TINY", 0},    {"SMALL", 1},   {"MEDIUM", 2}, {"LARGE", 3},
                 {"LARGEST", 4}, {"largest", 2}, {"", 2},       {"HUGE", 2}};
    // Names are matched case-sensitively. Any other name, including an empty one, gives MEDIUM's
    // zoom of 2.
    for (const auto& c : cases) EXPECT_EQ(zoomForFontSize(c.name), c.zoom) << c.name;
}
