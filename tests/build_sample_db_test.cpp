// The sample database builder as a program, and the synthetic database.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/catalogue.h"
#include "core/law_keys.h"
#include "easyencrypt/encrypt.h"
#include "many_acts.h"
#include "sample_db_fixture.h"
#include "support/temp_dir.h"
#include "synthetic.h"

namespace fs = std::filesystem;

namespace {
// Reads the whole file as bytes. A file that cannot be opened yields an empty string.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The temporary stream replaces the file's contents and is closed at the end of the statement.
void writeFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Runs the builder on the shipped sources; returns its exit status and keeps
// what it wrote to standard error.
int buildSample(const std::string& licences, const std::string& out, std::string& errors) {
    // Standard error goes to a file next to out, not inside it, so the builder's cleanup of out
    // cannot remove it.
    const std::string errorFile = out + ".stderr";
    // The macros are string literals that join at compile time. Single quotes keep spaces in the
    // test paths intact for the shell, and standard output is discarded.
    const std::string command = std::string(BUILD_SAMPLE_DB) +
                                " --settings " STATORA_SHIPPED_SETTINGS
                                " --sources " STATORA_SAMPLE_SOURCES " --licenses '" +
                                licences + "' --out '" + out + "' > /dev/null 2> '" + errorFile +
                                "'";
    const int status = std::system(command.c_str());
    errors = readFile(errorFile);
    // std::system returns a wait status. A builder killed by a signal reports -1, which no exit
    // code can equal.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
}  // namespace

// Only GPL-3 is supplied, so the build must exit with 1, name each absent licence by its full path
// but not the one present, and leave the existing database untouched.
TEST(BuildSampleDb, MissingLicenceTextsStopTheBuildAndAreNamed) {
    TempDir dir;
    const std::string licences = dir.file("licences"), out = dir.file("out");
    fs::create_directories(licences);
    fs::create_directories(out);
    fs::copy_file(STATORA_LICENSE_DIR "/GPL-3", licences + "/GPL-3");
    // The build must not overwrite this earlier content when it fails.
    writeFile(out + "/misc.dat", "the database before");

    std::string errors;
    EXPECT_EQ(buildSample(licences, out, errors), 1);
    EXPECT_NE(errors.find(licences + "/Apache-2.0"), std::string::npos) << errors;
    EXPECT_NE(errors.find(licences + "/CC0-1.0"), std::string::npos) << errors;
    EXPECT_EQ(errors.find(licences + "/GPL-3"), std::string::npos) << errors;
    EXPECT_EQ(readFile(out + "/misc.dat"), "the database before");
}

// Starts from a stale misc.dat and a leftover section file under JSON, both of which a successful
// build must not keep.
TEST(BuildSampleDb, ReplacesAnExistingDatabaseAndItsSectionFiles) {
    TempDir dir;
    const std::string out = dir.file("out");
    fs::create_directories(out + "/JSON");
    writeFile(out + "/misc.dat", "not a database");
    writeFile(out + "/JSON/left-over.htm", "<p>old</p>");

    std::string errors;
    ASSERT_EQ(buildSample(STATORA_LICENSE_DIR, out, errors), 0) << errors;
    // The new DbInfo row count must match the sample built by the shared fixture.
    EXPECT_EQ(queryColumn(out + "/misc.dat", "select count(*) from DbInfo"),
              queryColumn(SampleDatabase::get().dbPath, "select count(*) from DbInfo"));
    EXPECT_FALSE(fs::exists(out + "/JSON/left-over.htm"));
    // No misc.dat.part may be left behind after a successful build.
    EXPECT_FALSE(fs::exists(out + "/misc.dat.part"));
    EXPECT_TRUE(fs::is_regular_file(out + "/asset/images/library-emblem.svg"));
}

// With {3, 4, 300}, the act has one root, 3 chapters and 12 sections, so 16 nodes. Its level map
// is 0, then each chapter's 1 followed by four 2s. The chapters sit at positions 1, 6 and 11, five
// apart, and those positions form the level-1 group list. Each section's text is at least 300
// bytes.
TEST(SyntheticAct, HasTheAskedShapeAndTheSameTextEveryTime) {
    const sample_db::ActContent act = sample_db::syntheticAct({3, 4, 300});
    ASSERT_EQ(act.nodes.size(), 1u + 3u + 12u);
    ASSERT_EQ(act.sections.size(), 12u);
    EXPECT_EQ(sample_db::levelMap(act), "0,1,2,2,2,2,1,2,2,2,2,1,2,2,2,2");
    EXPECT_EQ(sample_db::groupLists(act), (std::vector<std::string>{"0", "1,6,11", ""}));
    for (const auto& section : act.sections) EXPECT_GE(section.description().size(), 300u);

    // The same shape yields byte-identical texts, so the output can be compared across runs.
    const sample_db::ActContent again = sample_db::syntheticAct({3, 4, 300});
    for (std::size_t i = 0; i < act.sections.size(); ++i)
        EXPECT_EQ(again.sections[i].description(), act.sections[i].description());
}

// With {2, 3, 200}, the act table has 2 × 3 = 6 section rows. It must be reachable through the
// catalogue readers under the sample's content key.
TEST(SyntheticDatabase, IsListedUnderTheContentKeyOfTheSettings) {
    TempDir dir;
    const std::string db = dir.file("synthetic.dat");
    sample_db::buildSyntheticDatabase(STATORA_SHIPPED_SETTINGS, db, {2, 3, 200});
    const std::string& key = SampleDatabase::get().contentKey;
    EXPECT_EQ(core::LoadCountriesList(db, key),
              std::vector<std::string>{sample_db::kSyntheticCountry});
    EXPECT_EQ(
        core::GetMasterTableName(db, key, sample_db::kSyntheticCountry, sample_db::kSyntheticAct),
        sample_db::kSyntheticTable);
    // The stored key value must derive back to kSyntheticKey under the content key.
    EXPECT_EQ(core::deriveActKey(core::GetMasterDBNameInApp(db, key, sample_db::kSyntheticCountry,
                                                            sample_db::kSyntheticAct),
                                 key),
              sample_db::kSyntheticKey);
    EXPECT_EQ(queryColumn(db, std::string("select count(*) from ") + sample_db::kSyntheticTable),
              std::vector<std::string>{"6"});
}

// Copies the sample database so that the sample file itself is only read and then compared against
// at the end.
TEST(ManyActs, CopiesOfTheFirstActReadAsItDoesInACountryOfTheirOwn) {
    TempDir dir;
    const std::string db = dir.file("misc.dat");
    const SampleDatabase& sample = SampleDatabase::get();
    fs::copy_file(sample.dbPath, db);
    // The first catalogue row by SrNo is the source. Its country and act names are stored
    // enciphered under the content key, and its table name is stored plain.
    const auto first = queryRows(db, "select Cnt, DBNNN, DBName from DbInfo order by SrNo limit 1");
    ASSERT_EQ(first.size(), 1u);
    const std::string country = easyencrypt::decrypt(first[0][0], sample.contentKey);
    const std::string act = easyencrypt::decrypt(first[0][1], sample.contentKey);
    const std::string table = first[0][2];

    // Three copies are listed under kManyActsCountry, named manyActsName(1) to manyActsName(3).
    sample_db::addCopiesOfFirstAct(db, sample.contentKey, 3);

    EXPECT_EQ(core::LoadActList(db, sample.contentKey, sample_db::kManyActsCountry),
              (std::vector<std::string>{sample_db::manyActsName(1), sample_db::manyActsName(2),
                                        sample_db::manyActsName(3)}));
    const std::string sourceKey = core::deriveActKey(
        core::GetMasterDBNameInApp(db, sample.contentKey, country, act), sample.contentKey);
    const std::string copyTable = core::GetMasterTableName(
        db, sample.contentKey, sample_db::kManyActsCountry, sample_db::manyActsName(3));
    // A copy's table name has ten characters.
    ASSERT_EQ(copyTable.size(), 10u);
    // The copy's stored key derives to the source's act key, so its enciphered rows decipher
    // unchanged.
    EXPECT_EQ(core::deriveActKey(
                  core::GetMasterDBNameInApp(db, sample.contentKey, sample_db::kManyActsCountry,
                                             sample_db::manyActsName(3)),
                  sample.contentKey),
              sourceKey);
    // Compares the main table and its four companion tables. The count check that follows expects
    // 15 tables starting with "mn", that is 3 copies × 5 tables.
    for (const char* companion : {"", "UICase", "UIFancyAdapter", "UIMap", "ActMap"})
        EXPECT_EQ(queryRows(db, "select * from \"" + copyTable + companion + "\""),
                  queryRows(db, "select * from \"" + table + companion + "\""))
            << companion;
    // Five tables per copy, and the sample's own acts untouched.
    EXPECT_EQ(queryColumn(db,
                          "select count(*) from sqlite_master where type = 'table' and "
                          "name like 'mn%'"),
              std::vector<std::string>{"15"});
    EXPECT_EQ(queryRows(db, "select * from \"" + table + "\""),
              queryRows(sample.dbPath, "select * from \"" + table + "\""));
}
