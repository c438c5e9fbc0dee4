// The bulk drivers on a copy of the sample law database: deciphering every
// listed act table, and enciphering it again the way the sample's builder does.
#include "core/bulk_drivers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "core/law_keys.h"
#include "quiet_stdout.h"
#include "sample_db_fixture.h"
#include "support/database_file.h"
#include "support/temp_dir.h"

using core::PreparationEntry;
using Names = std::vector<std::string>;

namespace {
const SampleDatabase& sample() { return SampleDatabase::get(); }

std::string actKeyOf(const PreparationEntry& entry) {
    return core::deriveActKey(entry.storedKey, sample().contentKey);
}

// The lines of a driver's output that are not the tools' traces.
Names namesIn(const std::string& output) {
    Names names;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);)
        if (line != "In select while" && line != "Operation done successfully")
            names.push_back(line);
    return names;
}
}  // namespace

TEST(BulkDrivers, DecipherTheSampleAndEncipherItBackToTheStoredBytes) {
    TempDir dir;
    const std::string db = dir.file("misc.dat");
    std::filesystem::copy_file(sample().dbPath, db);
    const std::string stored = contentsExcept(db, {});
    const auto& decipherList = core::decryptAllTablesList();

    Names logged;
    testing::internal::CaptureStdout();
    core::decryptAllTables(db, sample().contentKey,
                           [&logged](const std::string& line) { logged.push_back(line); });
    const Names written = namesIn(testing::internal::GetCapturedStdout());

    Names listed;
    for (const PreparationEntry& entry : decipherList) listed.push_back(entry.table);
    EXPECT_EQ(written, listed);
    EXPECT_EQ(logged, Names{});
    for (const PreparationEntry& entry : decipherList) {
        SCOPED_TRACE(entry.table);
        const auto& sections = sample().actOfTable(entry.table).content.sections;
        const auto rows = queryRows(db,
                                    "select ChapterNo, ChapterName, ActId, SectionName, "
                                    "Description from \"" +
                                        entry.table + "\" order by SrNo");
        ASSERT_EQ(rows.size(), sections.size());
        for (std::size_t i = 0; i < rows.size(); ++i)
            EXPECT_EQ(rows[i],
                      (Names{sections[i].chapterNo, sections[i].chapterName, sections[i].actId,
                             sections[i].sectionName, sections[i].description()}))
                << "SrNo " << i + 1;
    }

    // Enciphering again as the builder does: the seven acts' tables from plain
    // (their tree tables were not deciphered, so they are made plain first), the
    // two file acts' tables with the section texts merged in from their files.
    const sample_db::QuietStdout quiet;
    for (const PreparationEntry& entry : core::encryptAllTablesList()) {
        core::decryptUICase(db, entry.table, actKeyOf(entry));
        core::decryptFancyAdapter(db, entry.table, actKeyOf(entry));
        core::decryptUIMap(db, entry.table, actKeyOf(entry));
    }
    core::encryptAllTables(db, sample().contentKey);
    for (const PreparationEntry& entry : core::encryptAllTablesForUSCodesList())
        runSql(db, "update \"" + entry.table + "\" set Description = '' where FileName <> '.htm'");
    core::encryptAllTablesForUSCodes(db, STATORA_SAMPLE_DIR "/JSON/", sample().contentKey);
    EXPECT_EQ(contentsExcept(db, {}), stored);
}
