// The sample law database that the build makes, read through the core readers
// and compared with its sources.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "core/act_structure.h"
#include "core/catalogue.h"
#include "core/database_version.h"
#include "core/font_size_setting.h"
#include "core/law_keys.h"
#include "core/merge_file.h"
#include "easyencrypt/encrypt.h"
#include "sample_db_fixture.h"

using sample_db::SampleAct;
using sample_db::Storage;
using Names = std::vector<std::string>;

namespace {
// Every test reads the same SampleDatabase object, so the database path, the content key and the
// parsed acts are built only once.
const SampleDatabase& sample() { return SampleDatabase::get(); }

// The vector is taken by value and returned sorted. This lets the reader's lists be compared with
// expected lists whatever order either one comes in.
Names sorted(Names names) {
    std::sort(names.begin(), names.end());
    return names;
}

// The act key, from the catalogue row of the act's table.
std::string actKeyOf(const SampleAct& act) {
    // The query fetches DBNameInApp from the DbInfo row whose DBName is the act's table. The act
    // key is derived from that value together with the content key. When no row matches, or
    // several do, the result is an empty string.
    const Names stored =
        queryColumn(sample().dbPath,
                    "select DBNameInApp from DbInfo where DBName = '" + act.source.table + "'");
    return stored.size() == 1 ? core::deriveActKey(stored[0], sample().contentKey) : "";
}

// A stored text of an act's tables as the reader reads it.
std::string readable(const std::string& stored, const SampleAct& act, const std::string& actKey) {
    // Tables accepted by core::isPlainActTable keep their text as it is; every other table is
    // decrypted with the act key. This way the comparisons always work on readable text, whichever
    // way the act is stored.
    return core::isPlainActTable(act.source.table) ? stored : easyencrypt::decrypt(stored, actKey);
}
}  // namespace

TEST(SampleCatalogue, ListsEveryActiveCountryAndItsActsByName) {
    // Only active acts go into the expected map. Because std::map keeps its keys sorted, the
    // country list built from its keys is already in the order sorted() gives.
    std::map<std::string, Names> expected;
    for (const SampleAct& act : sample().acts)
        if (act.source.active) expected[act.source.country].push_back(act.source.name);
    // The test requires at least five countries, so a sample with fewer countries fails here
    // before any list is compared.
    ASSERT_GE(expected.size(), 5u);

    Names countries;
    for (const auto& entry : expected) countries.push_back(entry.first);
    EXPECT_EQ(sorted(core::LoadCountriesList(sample().dbPath, sample().contentKey)), countries);
    // Each country's act list is compared separately and tagged with the country name, so a
    // failure says which country differs.
    for (const auto& [country, acts] : expected)
        EXPECT_EQ(sorted(core::LoadActList(sample().dbPath, sample().contentKey, country)),
                  sorted(acts))
            << country;
}

TEST(SampleCatalogue, LeadsFromEachActiveActToItsTableAndKey) {
    for (const SampleAct& act : sample().acts) {
        const std::string table = core::GetMasterTableName(sample().dbPath, sample().contentKey,
                                                           act.source.country, act.source.name);
        const std::string keyValue = core::GetMasterDBNameInApp(
            sample().dbPath, sample().contentKey, act.source.country, act.source.name);
        // The catalogue must not find an inactive act, so its table name comes back empty. Its key
        // value is not checked.
        if (!act.source.active) {
            EXPECT_EQ(table, "") << act.source.name;
            continue;
        }
        EXPECT_EQ(table, act.source.table);
        // The catalogue stores the value that deriveActKey turns into the act's key, so the key is
        // compared only after derivation.
        EXPECT_EQ(core::deriveActKey(keyValue, sample().contentKey), act.source.key) << table;
    }
}

TEST(SampleCatalogue, HidesTheInactiveActAndACountryWithNoOther) {
    const auto& acts = sample().acts;
    // The first inactive act is used, and the test requires that at least one exists. Its country
    // may be missing from the list only if no active act shares that country.
    const auto hidden =
        std::find_if(acts.begin(), acts.end(), [](const SampleAct& a) { return !a.source.active; });
    ASSERT_NE(hidden, acts.end());
    const Names countries = core::LoadCountriesList(sample().dbPath, sample().contentKey);
    EXPECT_EQ(std::count(countries.begin(), countries.end(), hidden->source.country), 0);
    // The DbInfo row of the hidden act still exists with IsActive set to 0. So the act is hidden
    // by the flag, not by a missing row.
    EXPECT_EQ(queryColumn(sample().dbPath, "select IsActive from DbInfo where DBName = '" +
                                               hidden->source.table + "'"),
              Names{"0"});
}

TEST(SampleSections, ReadBackAsParsedFromTheSources) {
    for (const SampleAct& act : sample().acts) {
        SCOPED_TRACE(act.source.table);
        const std::string key = actKeyOf(act);
        // Rows are read in SrNo order and matched by position with the parsed sections, which is
        // why the two counts must agree before any row is compared.
        const auto rows = queryRows(sample().dbPath,
                                    "select SrNo, ChapterNo, ChapterName, ActId, SectionName, "
                                    "Description from \"" +
                                        act.source.table + "\" order by SrNo");
        ASSERT_EQ(rows.size(), act.content.sections.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const sample_db::SectionText& section = act.content.sections[i];
            // SrNo is stored unencrypted and counts from 1, while i counts from 0.
            EXPECT_EQ(rows[i][0], std::to_string(i + 1));
            EXPECT_EQ(readable(rows[i][1], act, key), section.chapterNo);
            EXPECT_EQ(readable(rows[i][2], act, key), section.chapterName);
            EXPECT_EQ(readable(rows[i][3], act, key), section.actId);
            EXPECT_EQ(readable(rows[i][4], act, key), section.sectionName);
            EXPECT_EQ(readable(rows[i][5], act, key), section.description()) << "SrNo " << i + 1;
        }
    }
}

TEST(SampleSections, TreeTablesHoldTheParsedTree) {
    for (const SampleAct& act : sample().acts) {
        SCOPED_TRACE(act.source.table);
        const std::string key = actKeyOf(act);
        const std::string& table = act.source.table;
        // The level map and the group lists are read through the core readers with the act key.
        // They are compared with levelMap and groupLists, both computed from the parsed content.
        EXPECT_EQ(core::GetUIMap(sample().dbPath, table, key), levelMap(act.content));
        EXPECT_EQ(core::GetUIFancyAdapter(sample().dbPath, table, key), groupLists(act.content));

        // There is one UICase label per parsed node, in SrNo order. The labels are encrypted like
        // the section texts unless the table is plain.
        const Names labels = queryColumn(
            sample().dbPath, "select CaseDescription from \"" + table + "UICase\" order by SrNo");
        ASSERT_EQ(labels.size(), act.content.nodes.size());
        for (std::size_t i = 0; i < labels.size(); ++i)
            EXPECT_EQ(readable(labels[i], act, key), act.content.nodes[i].label) << "node " << i;

        std::vector<std::pair<int, int>> actMap;
        // The ActMap rows, taken in CaseID order, become (case, section) integer pairs. These must
        // equal the leafSections of the parsed content.
        for (const auto& row : queryRows(sample().dbPath, "select CaseID, SectionId from \"" +
                                                              table + "ActMap\" order by CaseID"))
            actMap.emplace_back(std::stoi(row[0]), std::stoi(row[1]));
        EXPECT_EQ(actMap, leafSections(act.content));
    }
}

TEST(SampleSections, SectionFilesJoinToTheSectionTexts) {
    int fileActs = 0;
    for (const SampleAct& act : sample().acts) {
        // Only acts stored as files are checked here. Each must still have one FileName per
        // section.
        if (act.source.storage != Storage::Files) continue;
        ++fileActs;
        SCOPED_TRACE(act.source.table);
        const Names files = queryColumn(
            sample().dbPath, "select FileName from \"" + act.source.table + "\" order by SrNo");
        ASSERT_EQ(files.size(), act.content.sections.size());
        int inFiles = 0;
        for (std::size_t i = 0; i < files.size(); ++i) {
            // A bare ".htm" marks a section whose text stays in the table, so there is no file to
            // compare.
            if (files[i] == ".htm") continue;
            ++inFiles;
            // The file is looked up under the sample's JSON directory, and its lines joined by
            // core::readJoinedLines must give the section's description.
            EXPECT_EQ(core::readJoinedLines(STATORA_SAMPLE_DIR "/JSON/" + files[i]),
                      act.content.sections[i].description());
        }
        // Every file-stored act must have both kinds of section: at least one with its text in a
        // file and at least one with its text in the table.
        EXPECT_GT(inFiles, 0);
        EXPECT_LT(inFiles, static_cast<int>(files.size())) << "a section with its text in place";
    }
    // The sample holds exactly two acts stored as files.
    EXPECT_EQ(fileActs, 2);
}

TEST(SamplePlainAct, KeepsItsUtf8TextAndShowsThePicture) {
    const SampleAct& act = sample().actOfTable("lt81gq0stm");
    // This table is stored plain, so its descriptions are read directly, with no key, and
    // concatenated to search for the characters below.
    const Names texts =
        queryColumn(sample().dbPath, "select Description from lt81gq0stm order by SrNo");
    std::string all;
    for (const std::string& text : texts) all += text;
    EXPECT_NE(all.find("\xC3\xA9"), std::string::npos) << "e acute";
    EXPECT_NE(all.find("\xC3\xBC"), std::string::npos) << "u umlaut";
    EXPECT_NE(all.find("\xC3\xB1"), std::string::npos) << "n tilde";
    EXPECT_NE(all.find("\xE2\x80\x94"), std::string::npos) << "em dash";

    const std::string picture = "<img src=\"file:///android_asset/images/library-emblem.svg\">";
    EXPECT_NE(all.find(picture), std::string::npos);
    EXPECT_TRUE(
        std::filesystem::is_regular_file(STATORA_SAMPLE_DIR "/asset/images/library-emblem.svg"));
    EXPECT_EQ(act.source.storage, Storage::Plain);
}

TEST(SampleSettings, HoldTheFontSizeTheVersionAndTheDesktopTable) {
    const std::string& db = sample().dbPath;
    // The font size and the version are read through the core readers. The other settings tables
    // are checked only by their row counts.
    EXPECT_EQ(core::getFontSize(db), "MEDIUM");
    EXPECT_EQ(queryColumn(db, "select count(*) from ldgq2rb2781r"), Names{"1"});
    EXPECT_EQ(core::getCurrentDBVersion(db), 6);
    EXPECT_EQ(queryColumn(db, "select count(*) from DBUpgrade"), Names{"1"});
    EXPECT_EQ(queryColumn(db, "select count(*) from StatoraWindowsDesktop"), Names{"0"});
}
