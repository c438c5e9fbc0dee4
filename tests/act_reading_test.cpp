/*
 * Tests the act readers against a small enciphered law database. SetUp builds an act table with
 * two sections, a UICase tree of four labels, and an ActMap that sends tree rows 2 and 3 to
 * sections 1 and 2, with every text cell enciphered under the fixture key. readTreeRows is checked
 * for stored order, deciphered labels, a missing table, and a long table with its trace of steps.
 * readSectionRows is checked for lookup by SrNo and for lookup through the ActMap.
 */
#include "core/act_reading.h"

#include <gtest/gtest.h>

#include "easyencrypt/encrypt.h"
#include "support/law_fixture.h"

using namespace core;

class ActReadingTest : public ::testing::Test {
protected:
    LawFixture law;
    // Every cell that SetUp and the tests store goes through enc with this key, so the readers
    // must get the same key to give back plain text.
    const std::string key = "readkey";

    void SetUp() override {
        law.exec(
            "create table act (SrNo integer, ChapterNo, ChapterName, ActId, SectionName, "
            "Description)");
        // Tree rows come from the table named by the act name plus UICase, as "long" and
        // longUICase also show. The Extra column shows that further columns do not stop the read.
        law.exec("create table actUICase (SrNo integer, CaseDescription text, Extra text)");
        // Maps a UICase row (CaseID) to an act row (SectionId). A lookup that is not direct goes
        // through this table.
        law.exec("create table actActMap (CaseID integer, SectionId integer)");
        for (int srNo : {1, 2})
            law.exec("insert into act values (?, ?, ?, ?, ?, ?)",
                     {std::int64_t{srNo}, enc("I"), enc("General"), enc(std::to_string(srNo)),
                      enc("Section " + std::to_string(srNo)), enc("<p>Text</p>")});
        // Row 1 is the one the first test checks: id 1 with the label "I General". Rows 2 and 3
        // are the leaves the ActMap points at.
        law.exec("insert into actUICase values (0, ?, 'x'), (1, ?, 'x'), (2, ?, 'x'), (3, ?, 'x')",
                 {enc("Act"), enc("I General"), enc("1"), enc("2")});
        law.exec("insert into actActMap values (2, 1), (3, 2)");
    }
    std::string enc(const std::string& text) { return easyencrypt::encrypt(text, key); }
};

TEST_F(ActReadingTest, ReadsTreeRowsInStoredOrder) {
    const auto rows = readTreeRows(law.dbPath(), "act", key);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[1].id, 1);
    EXPECT_EQ(rows[1].label, "I General");
    // A table that does not exist gives an empty list, not an error.
    EXPECT_TRUE(readTreeRows(law.dbPath(), "missing", key).empty());
}

// More rows than the reading hands over in one batch.
TEST_F(ActReadingTest, ReadsEveryRowOfALongTreeAndTracesEveryStep) {
    law.exec("create table longUICase (SrNo integer, CaseDescription text)");
    const int rows = 3000;
    for (int i = 0; i < rows; ++i)
        law.exec("insert into longUICase values (?, ?)",
                 {std::int64_t{rows - i}, enc("Label " + std::to_string(i) + " of ''''x''''")});
    // The reader prints a line to stdout for each step, and capturing it lets the test count the
    // steps.
    testing::internal::CaptureStdout();
    const auto tree = readTreeRows(law.dbPath(), "long", key);
    const std::string trace = testing::internal::GetCapturedStdout();
    ASSERT_EQ(tree.size(), static_cast<std::size_t>(rows));
    for (int i = 0; i < rows; ++i) {
        EXPECT_EQ(tree[i].id, rows - i);
        EXPECT_EQ(tree[i].label, "Label " + std::to_string(i) + " of 'x'");
    }
    // The test expects one trace line more than there are rows, so 3001 here.
    std::size_t steps = 0;
    for (std::size_t at = trace.find("In select while\n"); at != std::string::npos;
         at = trace.find("In select while\n", at + 1))
        ++steps;
    EXPECT_EQ(steps, static_cast<std::size_t>(rows) + 1);
}

// With directly set, the number is an act SrNo. Otherwise it is a UICase CaseID whose ActMap
// SectionId names the act row. For example, 3 mapped finds ActMap (3, 2) and so "Section 2", while
// 1 has no ActMap row and gives nothing.
TEST_F(ActReadingTest, FindsASectionDirectlyOrThroughTheActMap) {
    const struct {
        int number;
        bool directly;
        std::vector<std::string> sections;  // SectionName of each row
    } cases[] = {
        {2, true, {"Section 2"}},
        {2, false, {"Section 1"}},  // UICase row 2 maps to section 1
        {3, false, {"Section 2"}},
        {1, false, {}},  // a branch without an ActMap row
        {9, false, {}},  // no such UICase row
        {9, true, {}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> names;
        for (const auto& s : readSectionRows(law.dbPath(), "act", c.number, c.directly, key))
            names.push_back(s.sectionName);
        EXPECT_EQ(names, c.sections) << c.number << (c.directly ? " directly" : " mapped");
    }
    const auto two = readSectionRows(law.dbPath(), "act", 2, true, key);
    ASSERT_EQ(two.size(), 1u);
    // All five deciphered fields come back; joined they read "I", "General", "2" and the
    // description.
    EXPECT_EQ(two[0].chapterNo + two[0].chapterName + two[0].actId + two[0].description,
              "IGeneral2<p>Text</p>");
}

TEST_F(ActReadingTest, TwoRowsWithOneNumberAreBothRead) {
    // A second act row with SrNo 2, added after SetUp's row. It holds an enciphered section name
    // and empty other cells.
    law.exec("insert into act values (2, '', '', '', ?, '')", {enc("Again")});
    // Both rows with SrNo 2 come back in stored order, so the last one is the row inserted here.
    EXPECT_EQ(readSectionRows(law.dbPath(), "act", 2, true, key).back().sectionName, "Again");
}
