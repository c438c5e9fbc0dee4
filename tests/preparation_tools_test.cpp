#include "core/preparation_tools.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/law_keys.h"
#include "core/merge_file.h"
#include "easyencrypt/encrypt.h"
#include "support/law_fixture.h"

using namespace core;
using easyencrypt::decrypt;
using easyencrypt::encrypt;

namespace {
const std::string kTable = "actone0001";
const std::string kKey = "ActKey42";

int occurrences(const std::string& text, const std::string& part) {
    int n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}
}  // namespace

class PreparationToolsTest : public ::testing::Test {
protected:
    LawFixture law;

    void SetUp() override {
        law.exec("create table " + kTable +
                 " (SrNo integer, ChapterNo text, ChapterName text, ActId text, "
                 "SectionName text, Description text)");
        law.exec("insert into " + kTable +
                 " values (1, '1', 'General', '1.1', 'Title', '<p>Short title.</p>'), "
                 "(2, '1', 'General', '1.2', 'Scope', NULL)");
        law.exec("create table " + kTable + "UICase (SrNo integer, CaseDescription text)");
        law.exec("insert into " + kTable + "UICase values (0, 'Act'), (1, 'General'), (2, '1.1')");
        law.exec("create table " + kTable + "UIFancyAdapter (Level integer, LevelIDs text)");
        law.exec("insert into " + kTable + "UIFancyAdapter values (0, '0'), (1, '1')");
        law.exec("create table " + kTable + "UIMap (SrNo integer, MAP text)");
        law.exec("insert into " + kTable + "UIMap values (0, '0,1,2')");
    }

    std::string cell(const std::string& sql) const { return law.scalar(sql); }
};

TEST_F(PreparationToolsTest, EveryTableKindRoundTripsUnderItsActKey) {
    const struct {
        void (*encipher)(const std::string&, const std::string&, const std::string&);
        void (*decipher)(const std::string&, const std::string&, const std::string&);
        std::string query;  // one rewritten cell
        std::string plain;
    } cases[] = {
        {encryptUICase, decryptUICase,
         "select CaseDescription from " + kTable + "UICase where SrNo = 1", "General"},
        {encryptFancyAdapter, decryptFancyAdapter,
         "select LevelIDs from " + kTable + "UIFancyAdapter where Level = 1", "1"},
        {encryptUIMap, decryptUIMap, "select MAP from " + kTable + "UIMap where SrNo = 0", "0,1,2"},
    };
    for (const auto& c : cases) {
        c.encipher(law.dbPath(), kTable, kKey);
        EXPECT_EQ(cell(c.query), encrypt(c.plain, kKey)) << c.query;
        c.decipher(law.dbPath(), kTable, kKey);
        EXPECT_EQ(cell(c.query), c.plain) << c.query;
    }

    encryptMasterTable(law.dbPath(), kTable, kKey);
    const std::string description = "select Description from " + kTable + " where SrNo = 1";
    EXPECT_EQ(cell(description), encrypt("<p>Short title.</p>", kKey));
    EXPECT_EQ(cell("select SrNo from " + kTable + " where ActId = '" + encrypt("1.2", kKey) + "'"),
              "2");
    decryptMasterTable(law.dbPath(), kTable, kKey, nullptr);
    EXPECT_EQ(cell(description), "<p>Short title.</p>");
    EXPECT_EQ(cell("select ChapterName || ActId || SectionName from " + kTable + " where SrNo = 2"),
              "General1.2Scope");
}

TEST_F(PreparationToolsTest, ANullTextIsWrittenAsABlank) {
    const std::string scope = "select Description from " + kTable + " where SrNo = 2";
    encryptMasterTable(law.dbPath(), kTable, kKey);
    EXPECT_EQ(cell(scope), encrypt(" ", kKey));
    decryptMasterTable(law.dbPath(), kTable, kKey, nullptr);
    EXPECT_EQ(cell(scope), " ");
}

TEST_F(PreparationToolsTest, TracesEveryStepAndEveryWrite) {
    testing::internal::CaptureStdout();
    encryptMasterTable(law.dbPath(), kTable, kKey);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(occurrences(out, "In select while\n"), 3);
    EXPECT_EQ(occurrences(out, "Operation done successfully\n"), 2);
}

TEST_F(PreparationToolsTest, AFailedUpdateKeepsTheRowAndTheLoopGoesOn) {
    law.exec("create trigger refuse before update on " + kTable +
             " when old.SrNo = 1 begin select raise(abort, 'row is locked'); end");
    encryptMasterTable(law.dbPath(), kTable, kKey);
    EXPECT_EQ(cell("select ActId from " + kTable + " where SrNo = 1"), "1.1");
    EXPECT_EQ(cell("select ActId from " + kTable + " where SrNo = 2"), encrypt("1.2", kKey));

    std::vector<std::string> logged;
    decryptMasterTable(law.dbPath(), kTable, kKey,
                       [&logged](const std::string& line) { logged.push_back(line); });
    EXPECT_EQ(logged, std::vector<std::string>{"SQL error: row is locked\n"});
    EXPECT_EQ(cell("select ActId from " + kTable + " where SrNo = 2"), "1.2");
}

TEST_F(PreparationToolsTest, ARowIsRewrittenOnceEvenWhenAnIndexBringsItBack) {
    // A covering index on the label makes the select walk label order; labels
    // starting with "!" sort before their cipher text, so every rewritten row
    // comes round again later in the same walk.
    law.exec("create table wideUICase (SrNo integer, CaseDescription text, a, b, c, d)");
    law.exec("create index byLabel on wideUICase (CaseDescription, SrNo)");
    law.exec("insert into wideUICase (SrNo, CaseDescription) values (0, '!a'), (1, '!b')");
    encryptUICase(law.dbPath(), "wide", kKey);
    EXPECT_EQ(cell("select CaseDescription from wideUICase where SrNo = 0"), encrypt("!a", kKey));
    EXPECT_EQ(cell("select CaseDescription from wideUICase where SrNo = 1"), encrypt("!b", kKey));
}

TEST_F(PreparationToolsTest, ATableThatDoesNotExistChangesNothing) {
    encryptMasterTable(law.dbPath(), "nosuchtable", kKey);
    decryptUIMap(law.dbPath(), "nosuchtable", kKey);
    EXPECT_EQ(cell("select MAP from " + kTable + "UIMap"), "0,1,2");
}

class CatalogueToolsTest : public ::testing::Test {
protected:
    LawFixture law;
    const std::vector<std::string> six = {"qjnhkoeur0", "rcmqmttd88", "g5wd6d4y1l",
                                          "ue3zbagl3q", "rn5unvatpg", "7hf40vzlcs"};

    void SetUp() override {
        int srNo = 0;
        for (const std::string& table : six)
            law.exec("insert into DbInfo values (?, 'Land', ?, ?, ?, 1)",
                     {std::int64_t{++srNo}, "Act " + table, table, "key" + table});
        law.exec("insert into DbInfo values (7, 'Other', 'Other Act', 'zzzzzzzzzz', 'k', 1)");
    }
};

TEST_F(CatalogueToolsTest, EncipherOnlyTheSixActsAndOnlyTheirColumns) {
    const std::string ck = law.contentKey();
    encryptDBInfoTable(law.dbPath(), ck);
    encryptDBNameInApp(law.dbPath(), ck);
    encryptDBNameInApp(law.dbPath(), ck);
    for (const std::string& table : six) {
        const std::string where = " from DbInfo where DBName = '" + table + "'";
        EXPECT_EQ(law.scalar("select Cnt" + where), encrypt("Land", ck));
        EXPECT_EQ(law.scalar("select DBNNN" + where), encrypt("Act " + table, ck));
        EXPECT_EQ(deriveActKey(law.scalar("select DBNameInApp" + where), ck), "key" + table);
        EXPECT_EQ(law.scalar("select IsActive" + where), "1");
    }
    EXPECT_EQ(law.scalar("select Cnt || DBNNN || DBNameInApp from DbInfo where SrNo = 7"),
              "OtherOther Actk");

    testing::internal::CaptureStdout();
    displayDBNameInApp(law.dbPath(), ck);
    EXPECT_EQ(occurrences(testing::internal::GetCapturedStdout(), "In select while\n"), 8);
}

class MergeTest : public PreparationToolsTest {
protected:
    std::string jsonFolder() const { return law.dir().path() + "/JSON/"; }
    std::string description(int srNo) const {
        return decrypt(
            cell("select Description from " + kTable + " where SrNo = " + std::to_string(srNo)),
            kKey);
    }
};

TEST_F(MergeTest, AppendsWhatItCanReadAndWritesEveryRow) {
    namespace fs = std::filesystem;
    fs::create_directories(jsonFolder() + "folder.htm");
    std::ofstream(jsonFolder() + "s2.htm") << "Scope of\n the Act.\r\n</p>\n";
    // Opens, but every read fails.
    fs::create_symlink("/proc/self/mem", jsonFolder() + "unreadable.htm");

    const struct {
        LawFixture::Value fileName;
        std::string merged;  // what follows "<p>" in the row's Description afterwards
        std::string named;   // the file named on standard error, or none
    } cases[] = {
        {std::string(".htm"), "", ""},                                         // no file
        {std::string(""), "", jsonFolder()},                                   // the folder itself
        {std::string("folder.htm"), "", jsonFolder() + "folder.htm"},          // a folder
        {std::string("unreadable.htm"), "", jsonFolder() + "unreadable.htm"},  // a read error
        {std::string("missing.htm"), "", jsonFolder() + "missing.htm"},        // no such file
        {nullptr, "", jsonFolder() + " "},                     // read as " ": no such file
        {std::string("s2.htm"), "Scope of the Act.</p>", ""},  // three lines, joined
    };
    law.exec("alter table " + kTable + " add column FileName text");
    law.exec("delete from " + kTable);
    std::int64_t srNo = 0;
    for (const auto& c : cases)
        law.exec("insert into " + kTable + " values (?, 'c', 'n', 'a', 's', '<p>', ?)",
                 {++srNo, c.fileName});

    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    encryptMasterTableForUSCodes(law.dbPath(), jsonFolder(), kTable, kKey);
    const std::string errors = testing::internal::GetCapturedStderr();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(occurrences(out, "Operation done successfully\n"), static_cast<int>(srNo));

    // One line for each file that could not be read, naming it.
    std::vector<std::string> lines, expected;
    std::istringstream in(errors);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    for (const auto& c : cases)
        if (!c.named.empty()) expected.push_back(c.named);
    ASSERT_EQ(lines.size(), expected.size()) << errors;
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_NE(lines[i].find("merge file " + expected[i] + " could not be read"),
                  std::string::npos)
            << lines[i];

    srNo = 0;
    for (const auto& c : cases) {
        ++srNo;
        EXPECT_EQ(description(static_cast<int>(srNo)), "<p>" + c.merged) << "row " << srNo;
        EXPECT_EQ(cell("select ActId from " + kTable + " where SrNo = " + std::to_string(srNo)),
                  encrypt("a", kKey));
    }
    EXPECT_EQ(cell("select FileName from " + kTable + " where SrNo = 7"), "s2.htm");
}

TEST(MergeFile, DecodesTheFileToUtf8Lines) {
    TempDir dir;
    const struct {
        std::string bytes;
        std::string joined;
    } cases[] = {
        {"a\nb\r\nc\rd\n", "abcd"},
        {"\xEF\xBB\xBF"
         "caf\xC3\xA9\n",
         "caf\xC3\xA9"},               // UTF-8 with a mark
        {"caf\xE9\n", "caf\xC3\xA9"},  // not UTF-8: Latin-1
        {std::string("\xFF\xFE"
                     "a\0\xE9\0\n\0",
                     8),
         "a\xC3\xA9"},                                             // UTF-16LE
        {std::string("\xFE\xFF\0a\x20\x14", 6), "a\xE2\x80\x94"},  // UTF-16BE
        {"", ""},
    };
    for (const auto& c : cases) {
        const std::string path = dir.file("f.htm");
        std::ofstream(path, std::ios::binary) << c.bytes;
        std::string failure = "stale";
        EXPECT_EQ(readJoinedLines(path, &failure), c.joined);
        EXPECT_EQ(failure, "");
    }
    for (const std::string& unreadable : {dir.file("missing.htm"), dir.path()}) {
        std::string failure;
        EXPECT_EQ(readJoinedLines(unreadable, &failure), "");
        EXPECT_NE(failure, "") << unreadable;
    }
}
