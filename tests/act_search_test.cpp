/*
 * Tests listing and searching an act's sections. addTable builds a six-column act table under a
 * given name, with three rows stored as SrNo 3, 1, 2 and each text cell put through law.stored for
 * that table and key. A table such as enciphrd01 is read with the key, while a name from
 * dbSpecialCharactersTable is matched as plain text even under a wrong key. Results are compared
 * as the strings texts builds, which keep the order the rows came back in.
 */
#include "core/act_search.h"

#include <gtest/gtest.h>

#include "include/byte_constants.h"
#include "support/law_fixture.h"

using namespace core;

namespace {
// Flattens each listing to its text and SrNo joined by '#', so one equality check covers content,
// number and order.
std::vector<std::string> texts(const std::vector<SectionListing>& rows) {
    std::vector<std::string> t;
    for (const auto& r : rows) t.push_back(r.text + "#" + std::to_string(r.srNo));
    return t;
}
using Texts = std::vector<std::string>;
}  // namespace

class ActSearchTest : public ::testing::Test {
protected:
    LawFixture law;
    const std::string key = "searchkey";

    void addTable(const std::string& table) {
        law.exec("create table \"" + table +
                 "\" (SrNo integer, ChapterNo text, ChapterName text, ActId text, "
                 "SectionName text, Description text)");
        const std::vector<std::vector<std::string>> rows = {
            {"3", "I", "Preliminary", "1", "Short title", "<p>This Act may be cited.</p>"},
            {"1", "I", "Preliminary", "2", "Definitions", "<p><b>Court</b> means caf\xC3\xA9.</p>"},
            {"2", "II", "Offences", "3", "Theft", "<p>Whoever takes away_</p>"},
        };
        for (const auto& r : rows) {
            // SrNo is stored as an integer, and the other five cells go through law.stored, which
            // gives the form this table keeps them in.
            std::vector<LawFixture::Value> values{std::int64_t{std::stoi(r[0])}};
            for (int c = 1; c < 6; ++c) values.push_back(law.stored(table, key, r[c]));
            law.exec("insert into \"" + table + "\" values (?, ?, ?, ?, ?, ?)", values);
        }
    }
};

TEST_F(ActSearchTest, ListsEverySectionInStoredOrder) {
    addTable("enciphrd01");
    // The stored order 3, 1, 2 comes back unchanged, not sorted by SrNo. Each text is ActId, a
    // dot, then SectionName.
    EXPECT_EQ(texts(listSections(law.dbPath(), "enciphrd01", key)),
              (Texts{"1.Short title#3", "2.Definitions#1", "3.Theft#2"}));
}

TEST_F(ActSearchTest, MatchesAnyColumnIgnoringCaseAndMarkupIncluded) {
    addTable("enciphrd01");
    const struct {
        std::string value;
        Texts found;
    } cases[] = {
        {"court", {"2.Definitions#1"}},
        {"OFFENCES", {"3.Theft#2"}},
        {"<b>", {"2.Definitions#1"}},  // markup takes part
        {"", {"1.Short title#3", "2.Definitions#1", "3.Theft#2"}},
        {"Search...", {}},
        {" title", {"1.Short title#3"}},  // blanks are kept
        {"title ", {}},
        {"caf\xC3\xA9", {}},  // beyond ASCII never matches an enciphered act
        {"_", {"2.Definitions#1", "3.Theft#2"}},
    };
    // An empty value lists every row. The placeholder "Search..." is searched as it stands and
    // matches nothing; turning it into empty text is findTextOf's job, tested below.
    for (const auto& c : cases)
        EXPECT_EQ(texts(searchSections(law.dbPath(), "enciphrd01", key, c.value)), c.found)
            << c.value;
}

TEST_F(ActSearchTest, PlainTablesShowAndMatchTheirText) {
    const std::string plain = dbSpecialCharactersTable[0];
    addTable(plain);
    // In a plain table the ASCII letters still match without regard to case, and the bytes of the
    // accented letter match as they are.
    EXPECT_EQ(texts(searchSections(law.dbPath(), plain, key, "CAF\xC3\xA9")),
              Texts{"2.Definitions#1"});
    // The key is not used for a plain table, so a wrong one finds the same row.
    EXPECT_EQ(texts(searchSections(law.dbPath(), plain, "wrong key", "court")),
              Texts{"2.Definitions#1"});
}

TEST_F(ActSearchTest, ToleratesOddRows) {
    law.exec(
        "create table odd (SrNo text, ChapterNo, ChapterName, ActId, SectionName, "
        "Description)");
    law.exec(
        "insert into odd values (' 12abc', NULL, NULL, NULL, NULL, NULL), ('x', '', '', '', "
        "'', '')");
    // The text SrNo ' 12abc' reads as 12 and 'x' reads as 0. NULL cells read as empty, which
    // leaves only the dot between ActId and SectionName.
    EXPECT_EQ(texts(listSections(law.dbPath(), "odd", key)), (Texts{".#12", ".#0"}));
    // A missing table gives no rows, even for the empty value that otherwise matches everything.
    EXPECT_EQ(texts(searchSections(law.dbPath(), "missing", key, "")), Texts{});
}

// More rows than the search hands over in one batch, stored out of SrNo order.
TEST_F(ActSearchTest, SearchesALongActInStoredOrderAndTracesEveryStep) {
    law.exec(
        "create table longact01 (SrNo integer, ChapterNo text, ChapterName text, ActId text, "
        "SectionName text, Description text)");
    const int rows = 2500;
    Texts expected;
    for (int i = 0; i < rows; ++i) {
        // For example, i = 1 gives 7919 % 2500 = 419 and i = 2 gives 838, so SrNo order differs
        // from stored order.
        const int srNo = (i * 7919) % rows;  // a permutation of 0..rows-1
        const std::string id = std::to_string(i);
        const std::string text =
            "<p>" + std::string(300, 'x') + (i % 7 == 0 ? " Needle" : "") + " row " + id + "</p>";
        std::vector<LawFixture::Value> values{std::int64_t{srNo}};
        for (const std::string& column :
             {std::string("I"), std::string("Chapter"), id, "Section " + id, text})
            values.push_back(law.stored("longact01", key, column));
        law.exec("insert into longact01 values (?, ?, ?, ?, ?, ?)", values);
        // Expected entries are collected in insertion order, which the search must keep.
        if (i % 7 == 0) expected.push_back(id + ".Section " + id + "#" + std::to_string(srNo));
    }
    // Read by several connections at once, and by one.
    SpanReadingLimits spans;
    spans.minRows = 1;
    spans.helpers = 3;
    SpanReadingLimits oneConnection;
    oneConnection.helpers = 0;
    // Both settings must give the same rows in the same stored order, and the same number of trace
    // lines.
    for (const SpanReadingLimits& limits : {spans, oneConnection}) {
        testing::internal::CaptureStdout();
        const auto found =
            texts(searchSections(law.dbPath(), "longact01", key, "NEEDLE", limits));
        const std::string trace = testing::internal::GetCapturedStdout();
        EXPECT_EQ(found, expected) << limits.helpers << " helpers";
        std::size_t steps = 0;
        for (std::size_t at = trace.find("In select while\n"); at != std::string::npos;
             at = trace.find("In select while\n", at + 1))
            ++steps;
        // There is one trace line more than there are rows, whether one connection reads or
        // several do.
        EXPECT_EQ(steps, static_cast<std::size_t>(rows) + 1) << limits.helpers << " helpers";
    }
}

// Only the placeholder, in any letter case, becomes the empty text. Everything else is kept
// exactly, including a bare "Search" and the placeholder with a leading blank.
TEST(ActSearch, FindTextOfTheSearchBox) {
    const struct {
        std::string box, find;
    } cases[] = {{"Search...", ""},  {"SEARCH...", ""},    {"", ""},
                 {"court", "court"}, {"Search", "Search"}, {" Search...", " Search..."}};
    for (const auto& c : cases) EXPECT_EQ(findTextOf(c.box), c.find) << c.box;
}
